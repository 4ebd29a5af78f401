# The Debian package tavo_<version>_<arch>.deb, built by `cpack -G DEB` (or the `package`
# target) in the build folder from the install rules below:
#
#   /usr/bin/tavo                       launcher: makes the user's Tavo folder and starts there
#   /usr/lib/tavo/Tavo                  the program (its file name gives the title "Tavo")
#   /usr/share/tavo/demo.mpeg           the demo film, made by the film generator at build time
#   /usr/share/applications, metainfo   menu entry and AppStream data
#   /usr/share/icons/hicolor            the icon, as SVG and as PNGs rendered from it at build time
#   /usr/share/man, /usr/share/doc      manual page, copyright and changelog
#
# Instrumented builds (sanitizers, fuzzing) are never packaged.
if(TAVO_SANITIZE OR TAVO_FUZZ)
    return()
endif()

set(TAVO_PACKAGING_SOURCE ${PROJECT_SOURCE_DIR}/packaging)
set(TAVO_PACKAGING_BINARY ${PROJECT_BINARY_DIR}/packaging)
set(TAVO_ICON_SIZES 32 48 64 128)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# rsvg-convert (librsvg2-bin) renders the icon; its libraries come with Qt's and GTK's stack
# anyway, so building the PNGs costs less than keeping them in the repository.
find_program(TAVO_RSVG_CONVERT rsvg-convert)
find_program(TAVO_GZIP gzip)
if(NOT TAVO_RSVG_CONVERT OR NOT TAVO_GZIP)
    message(FATAL_ERROR "rsvg-convert or gzip is missing; run: bash tools/setup-debian.sh")
endif()

set(generated_files)

add_custom_command(
    OUTPUT ${TAVO_PACKAGING_BINARY}/demo.mpeg
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TAVO_PACKAGING_BINARY}
    COMMAND tavo-filmgen demo ${TAVO_PACKAGING_BINARY}/demo.mpeg
    DEPENDS tavo-filmgen
    COMMENT "Demofilm für das Paket"
    VERBATIM)
list(APPEND generated_files ${TAVO_PACKAGING_BINARY}/demo.mpeg)

foreach(size ${TAVO_ICON_SIZES})
    set(png ${TAVO_PACKAGING_BINARY}/icons/${size}x${size}/tavo.png)
    add_custom_command(
        OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${TAVO_PACKAGING_BINARY}/icons/${size}x${size}
        COMMAND ${TAVO_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${TAVO_PACKAGING_SOURCE}/tavo.svg
        DEPENDS ${TAVO_PACKAGING_SOURCE}/tavo.svg
        VERBATIM)
    list(APPEND generated_files ${png})
    install(FILES ${png} DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()

# Debian wants manual pages and the changelog compressed, without a time stamp (-n).
function(tavo_package_gzipped source destination name)
    set(copy ${TAVO_PACKAGING_BINARY}/${destination}/${name})
    add_custom_command(
        OUTPUT ${copy}.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${TAVO_PACKAGING_BINARY}/${destination}
        COMMAND ${CMAKE_COMMAND} -E copy ${TAVO_PACKAGING_SOURCE}/${source} ${copy}
        COMMAND ${TAVO_GZIP} -9nf ${copy}
        DEPENDS ${TAVO_PACKAGING_SOURCE}/${source}
        VERBATIM)
    install(FILES ${copy}.gz DESTINATION ${destination})
    set(generated_files ${generated_files} ${copy}.gz PARENT_SCOPE)
endfunction()
tavo_package_gzipped(tavo.1 share/man/man1 tavo.1)
tavo_package_gzipped(tavo.de.1 share/man/de/man1 tavo.1)
tavo_package_gzipped(changelog share/doc/tavo changelog.Debian)

add_custom_target(tavo_package_files ALL DEPENDS ${generated_files})

# Bind every symbol at start, so that the whole global offset table can be read-only (relro).
target_link_options(Tavo PRIVATE -Wl,-z,relro -Wl,-z,now)
install(TARGETS Tavo RUNTIME DESTINATION lib/tavo)
install(PROGRAMS ${TAVO_PACKAGING_SOURCE}/tavo.sh DESTINATION bin RENAME tavo)
install(FILES ${TAVO_PACKAGING_BINARY}/demo.mpeg DESTINATION share/tavo)
install(FILES ${TAVO_PACKAGING_SOURCE}/tavo.desktop DESTINATION share/applications)
install(FILES ${TAVO_PACKAGING_SOURCE}/de.tavo.tavo.metainfo.xml DESTINATION share/metainfo)
install(FILES ${TAVO_PACKAGING_SOURCE}/tavo.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${TAVO_PACKAGING_SOURCE}/copyright DESTINATION share/doc/tavo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tavo-Entwickler")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "video analysis of motion for physics lessons")
file(READ ${TAVO_PACKAGING_SOURCE}/description.txt CPACK_PACKAGE_DESCRIPTION)
set(TAVO_PACKAGE_MAINTAINER "Tavo-Entwickler <maintainers@users.noreply.c-seed-5f015bad.example>"
    CACHE STRING "Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TAVO_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Libraries come from dpkg-shlibdeps; the font, Qt's German texts and its X11/Wayland platform
# plugins are loaded at run time and named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-extra, qt6-translations-l10n, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-user-dirs")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
