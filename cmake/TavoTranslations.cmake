# The program's texts in other languages. German is the language of the sources; each
# translations/tavo_<language>.ts holds one other language. lrelease compiles them into
# tavo_<language>.qm beside the program (TAVO_TRANSLATIONS_DIR), where the program looks for them
# (src/ui/UiLanguage.cpp); the package installs them. `cmake --build build --target tavo_lupdate`
# brings every .ts up to date with the sources. Qt's lupdate and lrelease come with Debian's
# qt6-l10n-tools.
find_package(Qt6 QUIET COMPONENTS LinguistTools)
file(GLOB TAVO_TS_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/translations/tavo_*.ts)
set(TAVO_TRANSLATIONS_DIR ${PROJECT_BINARY_DIR}/src/ui/translations)
set(TAVO_QM_FILES)
if(NOT TARGET Qt6::lrelease OR NOT TARGET Qt6::lupdate)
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
        COMMAND Qt6::lrelease -silent ${ts} -qm ${qm}
        DEPENDS ${ts}
        COMMENT "Übersetzung ${name}"
        VERBATIM)
    list(APPEND TAVO_QM_FILES ${qm})
endforeach()
add_custom_target(tavo_translations ALL DEPENDS ${TAVO_QM_FILES})

add_custom_target(tavo_lupdate
    COMMAND Qt6::lupdate -silent -locations none -no-obsolete -I ${PROJECT_SOURCE_DIR}/src
            ${PROJECT_SOURCE_DIR}/src
            -ts ${TAVO_TS_FILES}
    VERBATIM)
