# What an installation holds beyond the programs' own install rules (bin/, lib/korva/, the
# Python package, the user guide and desktop files): the manual pages and bash completion
# generated from the programs' own help, the README and the JSON Schemas of the outputs;
# and the Debian package of all of it (`make deb`, CPack).

# Manual pages (help2man) and bash completion, from the programs' --help and --version.
find_program(KORVA_HELP2MAN help2man)
find_program(KORVA_GZIP gzip)
set(KORVA_MANUAL_DIR ${CMAKE_BINARY_DIR}/share)
if(KORVA_HELP2MAN AND KORVA_GZIP AND Python3_EXECUTABLE)
  set(KORVA_MANUAL_OUTPUTS ${KORVA_MANUAL_DIR}/man/man1/korva.1.gz
                           ${KORVA_MANUAL_DIR}/bash-completion/completions/korva)
  set(KORVA_DESKTOP_PROGRAM -)
  set(KORVA_MANUAL_DEPENDS korva ${PROJECT_SOURCE_DIR}/scripts/make-manuals.py)
  if(TARGET WINKORVA2015)
    list(APPEND KORVA_MANUAL_OUTPUTS ${KORVA_MANUAL_DIR}/man/man1/WINKORVA2015.1.gz)
    set(KORVA_DESKTOP_PROGRAM $<TARGET_FILE:WINKORVA2015>)
    list(APPEND KORVA_MANUAL_DEPENDS WINKORVA2015)
  endif()
  add_custom_command(
    OUTPUT ${KORVA_MANUAL_OUTPUTS}
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/make-manuals.py
            $<TARGET_FILE:korva> ${KORVA_DESKTOP_PROGRAM} ${KORVA_MANUAL_DIR}
    COMMAND ${KORVA_GZIP} -9nf ${KORVA_MANUAL_DIR}/man/man1/korva.1
    COMMAND $<$<TARGET_EXISTS:WINKORVA2015>:${KORVA_GZIP}> $<$<TARGET_EXISTS:WINKORVA2015>:-9nf>
            $<$<TARGET_EXISTS:WINKORVA2015>:${KORVA_MANUAL_DIR}/man/man1/WINKORVA2015.1>
    DEPENDS ${KORVA_MANUAL_DEPENDS}
    COMMENT "Writing the manual pages and bash completion from the programs' help"
    COMMAND_EXPAND_LISTS)
  add_custom_target(korva_manuals ALL DEPENDS ${KORVA_MANUAL_OUTPUTS})
  install(DIRECTORY ${KORVA_MANUAL_DIR}/man/man1 DESTINATION share/man FILES_MATCHING PATTERN "*.1.gz")
  install(FILES ${KORVA_MANUAL_DIR}/bash-completion/completions/korva
          DESTINATION share/bash-completion/completions)
else()
  message(STATUS "help2man or gzip not found: no manual pages or bash completion")
endif()

install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION share/doc/korva)
file(GLOB KORVA_SCHEMAS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/schemas/*.schema.json)
install(FILES ${KORVA_SCHEMAS} DESTINATION share/doc/korva/schemas)

# The Debian package: korva_<version>_amd64.deb with everything above under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korva)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Maridon)
set(CPACK_PACKAGE_CONTACT "KORVA developers <korva@maridon.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "axial capacity and settlement of single driven piles")
set(CPACK_PACKAGE_DESCRIPTION
    "KORVA computes the axial capacity and short-term settlement of single\n"
    "driven piles, onshore and offshore, by the FHWA, USACE, Revised Lambda,\n"
    "API RP 2A, NGI, ICP/MTD, Fugro and UWA methods or user-specified unit\n"
    "values. The package holds the desktop program WINKORVA2015, the command\n"
    "line korva and the Python package korva.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://korva.maridon.example/")
# Libraries from the programs' and modules' own links; the interpreter the module was built
# for and the Python packages it imports.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(TARGET _korva)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  math(EXPR KORVA_NEXT_PYTHON_MINOR "${Python3_VERSION_MINOR} + 1")
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "python3 (>= ${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR}), python3 (<< ${Python3_VERSION_MAJOR}.${KORVA_NEXT_PYTHON_MINOR}), python3-numpy")
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "python3-pandas, python3-matplotlib, qt6-svg-plugins")
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS "python3-distributed")
endif()
# The copyright file and the changelog Debian keeps for every package (a native package:
# changelog.gz).
set(KORVA_DEB_DOC ${CMAKE_BINARY_DIR}/packaging)
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright ${KORVA_DEB_DOC}/copyright COPYONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${KORVA_DEB_DOC}/changelog @ONLY)
# Compressed beside the text, which stays: a missing configure output would make every build
# configure again.
execute_process(COMMAND ${KORVA_GZIP} -9nc ${KORVA_DEB_DOC}/changelog OUTPUT_FILE ${KORVA_DEB_DOC}/changelog.gz)
install(FILES ${KORVA_DEB_DOC}/copyright ${KORVA_DEB_DOC}/changelog.gz
        DESTINATION share/doc/korva)
include(CPack)
