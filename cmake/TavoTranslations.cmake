# The program's texts in other languages. German is the language of the sources; each
# translations/tavo_<language>.ts holds one other language. lrelease compiles them into
# tavo_<language>.qm beside the program (TAVO_TRANSLATIONS_DIR), where the program looks for them
# (src/ui/UiLanguage.cpp); the package installs them. `cmake --build build --target tavo_lupdate`
# brings every .ts up to date with the sources. Qt's lupdate and lrelease come with Debian's
# qt6-l10n-tools.
file(GLOB TAVO_TS_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/translations/tavo_*.ts)
find_package(Qt6 QUIET COMPONENTS LinguistTools)
if(TARGET Qt6::lrelease AND TARGET Qt6::lupdate)
    set(TAVO_LRELEASE $<TARGET_FILE:Qt6::lrelease>)
    set(TAVO_LUPDATE $<TARGET_FILE:Qt6::lupdate>)
else()
    # The programs without Qt's CMake files for them (those come with qt6-tools-dev): in Qt 6's
    # own folder of programs, never a Qt 5 one found on the path.
    set(qt_bins ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS} /usr/lib/qt6/bin)
    find_program(TAVO_LRELEASE NAMES lrelease HINTS ${qt_bins} NO_DEFAULT_PATH)
    find_program(TAVO_LRELEASE NAMES lrelease-qt6 lrelease6)
    find_program(TAVO_LUPDATE NAMES lupdate HINTS ${qt_bins} NO_DEFAULT_PATH)
    find_program(TAVO_LUPDATE NAMES lupdate-qt6 lupdate6)
endif()
set(TAVO_TRANSLATIONS_DIR ${PROJECT_BINARY_DIR}/src/ui/translations)
set(TAVO_QM_FILES)
if(NOT TAVO_LRELEASE OR NOT TAVO_LUPDATE)
    message(WARNING "Qt's lupdate and lrelease (Debian: qt6-l10n-tools) are missing: Tavo is "
                    "built in German only and the tests of its translations do not run. "
                    "Run: bash tools/setup-debian.sh")
    set(TAVO_HAVE_TRANSLATIONS OFF)
    return()
endif()
set(TAVO_HAVE_TRANSLATIONS ON)

foreach(ts ${TAVO_TS_FILES})
    get_filename_component(name ${ts} NAME_WE)
    set(qm ${TAVO_TRANSLATIONS_DIR}/${name}.qm)
    add_custom_command(
        OUTPUT ${qm}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${TAVO_TRANSLATIONS_DIR}
        COMMAND ${TAVO_LRELEASE} -silent ${ts} -qm ${qm}
        DEPENDS ${ts}
        COMMENT "Übersetzung ${name}"
        VERBATIM)
    list(APPEND TAVO_QM_FILES ${qm})
endforeach()
add_custom_target(tavo_translations ALL DEPENDS ${TAVO_QM_FILES})

add_custom_target(tavo_lupdate
    COMMAND ${TAVO_LUPDATE} -silent -locations none -no-obsolete -I ${PROJECT_SOURCE_DIR}/src
            ${PROJECT_SOURCE_DIR}/src
            -ts ${TAVO_TS_FILES}
    VERBATIM)
