# Layered include roots: every library exposes only its own headers.
#
# Includes are written from the source root ("engine/model/limits.h"), but no target gets the
# source root as an include directory. Instead each library has its own include root in the
# build tree, <build>/include/<target>/, holding a symbolic link for each header the library
# lists, at the header's path from the source root:
#
#   <build>/include/korva_engine_model/engine/model/limits.h -> <src>/engine/model/limits.h
#
# A target sees its own root plus the roots of the libraries it links (CMake propagates
# them), so including a header of a library that is not a declared dependency fails to
# compile with "No such file or directory". Links, not copies, so an edited header needs no
# reconfigure (compiler messages name a header by its link, build/include/<target>/<path>,
# which opens the real file); a header added to or removed from a list is picked up at the
# next configure, which CMake runs by itself because the list file changed.

set(KORVA_INCLUDE_ROOT ${CMAKE_BINARY_DIR}/include)

# Every configure starts from empty roots, so that a header taken off a list (or a file
# renamed) cannot stay reachable through a stale link.
get_property(_korva_roots_cleared GLOBAL PROPERTY KORVA_INCLUDE_ROOTS_CLEARED)
if(NOT _korva_roots_cleared)
  file(REMOVE_RECURSE ${KORVA_INCLUDE_ROOT})
  set_property(GLOBAL PROPERTY KORVA_INCLUDE_ROOTS_CLEARED TRUE)
endif()

# korva_headers(<target> <PUBLIC|PRIVATE|INTERFACE> <header>...)
# Links each header (relative to the calling folder, or absolute) into the include root of
# <target> and adds that root to the target with the given scope. May be called from any
# folder and several times for one target.
function(korva_headers target scope)
  set(root ${KORVA_INCLUDE_ROOT}/${target})
  if(scope STREQUAL "PRIVATE")
    set(root ${KORVA_INCLUDE_ROOT}/${target}.private)
  endif()
  foreach(header IN LISTS ARGN)
    get_filename_component(source ${header} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    if(NOT EXISTS ${source})
      message(FATAL_ERROR "${target}: listed header ${header} does not exist")
    endif()
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
    get_filename_component(folder ${root}/${relative} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    file(CREATE_LINK ${source} ${root}/${relative} SYMBOLIC)
  endforeach()
  # Each root is added once per target and scope.
  get_target_property(added ${target} KORVA_INCLUDE_ROOTS)
  if(NOT added)
    set(added "")
  endif()
  if(NOT "${scope}:${root}" IN_LIST added)
    target_include_directories(${target} ${scope} $<BUILD_INTERFACE:${root}>)
    list(APPEND added "${scope}:${root}")
    set_property(TARGET ${target} PROPERTY KORVA_INCLUDE_ROOTS "${added}")
  endif()
  # Headers are listed as sources too, so that AUTOMOC finds the Q_OBJECT ones and IDEs
  # show them.
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_sources(${target} INTERFACE ${ARGN})
  else()
    target_sources(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# korva_library(<target> <STATIC|INTERFACE> [SOURCES <file>...] [HEADERS <file>...]
#               [DEPENDS <target>...] [PRIVATE_DEPENDS <target>...])
# A library of one layer: its sources, its public headers (see korva_headers) and the
# libraries it may include and call. DEPENDS are public (its headers include theirs);
# PRIVATE_DEPENDS are used by its sources only.
function(korva_library target type)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "SOURCES;HEADERS;DEPENDS;PRIVATE_DEPENDS")
  if(type STREQUAL "INTERFACE")
    add_library(${target} INTERFACE)
    korva_headers(${target} INTERFACE ${arg_HEADERS})
    if(arg_DEPENDS)
      target_link_libraries(${target} INTERFACE ${arg_DEPENDS})
    endif()
    return()
  endif()
  add_library(${target} ${type} ${arg_SOURCES})
  target_compile_features(${target} PUBLIC cxx_std_20)
  # Layers made with this function are plain C++: nothing for Qt's code generators.
  set_target_properties(${target} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  if(arg_HEADERS)
    korva_headers(${target} PUBLIC ${arg_HEADERS})
  endif()
  if(arg_DEPENDS)
    target_link_libraries(${target} PUBLIC ${arg_DEPENDS})
  endif()
  if(arg_PRIVATE_DEPENDS)
    target_link_libraries(${target} PRIVATE ${arg_PRIVATE_DEPENDS})
  endif()
endfunction()
