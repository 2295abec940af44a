# The engine-and-command-line build (KORVA_ENGINE_CLI_ONLY, used by make windows): the
# engine library KORVA2015_DLL, the command line korva and, on Windows, the small program
# that calls the DLL as the desktop program does (for the tests under Wine). No Qt, no
# Python, no workbook libraries, no GoogleTest: the project core (korva_project,
# korva_design) and the engine only.
#
# CLI11 and nlohmann-json are header-only: when cross-compiling, their Debian headers are
# offered to the cross compiler through a folder of links holding only them, since
# /usr/include itself would hide the MinGW C library's headers.
set(KORVA_BUILD_GUI OFF CACHE BOOL "" FORCE)
set(KORVA_BUILD_BENCH OFF CACHE BOOL "" FORCE)
set(KORVA_BUILD_PYTHON OFF CACHE BOOL "" FORCE)

if(NOT CMAKE_CROSSCOMPILING)
  return()
endif()
set(korva_header_only ${CMAKE_BINARY_DIR}/header-only)
file(MAKE_DIRECTORY ${korva_header_only})
foreach(folder CLI nlohmann)
  if(NOT EXISTS /usr/include/${folder})
    message(FATAL_ERROR "/usr/include/${folder} is missing: run scripts/install-deps.sh")
  endif()
  file(CREATE_LINK /usr/include/${folder} ${korva_header_only}/${folder} SYMBOLIC)
endforeach()
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${korva_header_only})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${korva_header_only})
