# OpenCV's core and image processing, as the imported target Tavo::OpenCV.
# Debian's libopencv-imgproc-dev ships headers and libraries but neither a CMake package nor a
# pkg-config file (those come with the much larger libopencv-dev), so both are looked for here
# and the libraries are found directly when neither is there.
if(TARGET Tavo::OpenCV)
    return()
endif()

find_package(OpenCV QUIET COMPONENTS core imgproc)
add_library(Tavo::OpenCV INTERFACE IMPORTED GLOBAL)
if(OpenCV_FOUND)
    target_link_libraries(Tavo::OpenCV INTERFACE opencv_core opencv_imgproc)
    target_include_directories(Tavo::OpenCV SYSTEM INTERFACE ${OpenCV_INCLUDE_DIRS})
    return()
endif()

find_path(TAVO_OPENCV_INCLUDE_DIR opencv2/imgproc.hpp PATH_SUFFIXES opencv4)
find_library(TAVO_OPENCV_CORE_LIBRARY opencv_core)
find_library(TAVO_OPENCV_IMGPROC_LIBRARY opencv_imgproc)
if(NOT TAVO_OPENCV_INCLUDE_DIR OR NOT TAVO_OPENCV_CORE_LIBRARY OR NOT TAVO_OPENCV_IMGPROC_LIBRARY)
    message(FATAL_ERROR "OpenCV (core, imgproc) not found: run tools/setup-debian.sh "
                        "(Debian package libopencv-imgproc-dev)")
endif()
target_include_directories(Tavo::OpenCV SYSTEM INTERFACE ${TAVO_OPENCV_INCLUDE_DIR})
target_link_libraries(Tavo::OpenCV INTERFACE ${TAVO_OPENCV_IMGPROC_LIBRARY}
    ${TAVO_OPENCV_CORE_LIBRARY})
