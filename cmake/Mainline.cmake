# Shared helpers: warnings for our own code and one static library per layer folder.
function(mainline_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 /WX)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror -Wno-unused-parameter)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      # g++ 12 at -O3 reports impossible overlaps inside std::string appends (its bug 105651).
      target_compile_options(${target} PRIVATE -Wno-restrict)
      # A unity build includes each .cpp into a batch file, so g++ takes every class of a
      # .cpp for one of a header and warns when it holds a type from the file's unnamed
      # namespace; in a .cpp that is sound, and each file still builds alone.
      if(CMAKE_UNITY_BUILD)
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
      endif()
      # Its flow warnings at -O2/-O3 also fire on inlined std::string and std::vector code
      # (impossible memcpy bounds, a temporary's pointer said to dangle after a delegating
      # constructor): kept as warnings in the optimised builds, so that the release preset
      # builds; the debug builds, which CI runs, still fail on them.
      target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-Wno-error=stringop-overflow
        -Wno-error=stringop-overread -Wno-error=array-bounds -Wno-error=dangling-pointer -Wno-error=maybe-uninitialized>)
    endif()
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
      target_compile_options(${target} PRIVATE -Wno-deprecated-experimental-coroutine -Wno-unknown-warning-option
        # Routines that re-arm themselves (start a fresh copy of their own name) are not
        # recursion, but clang 14 reads the coroutine call as one.
        -Wno-infinite-recursion
        # g++ (where the code is written) never reports unused constants in C++; clang
        # does: the same warnings on both keep a native-green change web-green too.
        -Wno-unused-const-variable)
    endif()
  endif()
endfunction()

# Precompiled headers: the JSON library and the standard headers nearly every file includes (and
# GoogleTest for the tests) are parsed once per build instead of once per file (a tenth of the
# debug build's compile time). One header for the layers and one for the tests, each made by a
# small target of its own and reused by all the others. The web build does without; so does
# -DMAINLINE_PCH=OFF (which shows a file that leans on them for an include it lacks).
option(MAINLINE_PCH "Precompile the common headers" ON)
# Layers built with -O1 even in a debug build (the dev and asan presets name platform): the
# tests and the monkey drive every journey, and at -O0 the engine's small vector, transform and
# trigger functions, none of them inlined, cost about half of their CPU (more under the
# sanitizers). The checks are the same at -O1. To step through the engine in a debugger,
# configure with -DMAINLINE_OPTIMISE_LAYERS= .
set(MAINLINE_OPTIMISE_LAYERS "" CACHE STRING "Layers (e.g. platform) compiled with -O1 in every build type")
set(MAINLINE_PCH_HEADERS <algorithm> <cmath> <cstdint> <functional> <map> <memory> <optional> <set>
    <string> <unordered_map> <utility> <vector> <nlohmann/json.hpp>)
if(MAINLINE_PCH AND NOT EMSCRIPTEN)
  set(pch_source ${CMAKE_BINARY_DIR}/mainline_pch.cpp)
  if(NOT EXISTS ${pch_source})
    file(WRITE ${pch_source} "// The precompiled headers are made with this empty file.\n")
  endif()
endif()

# mainline_precompiled_headers(TARGET layer|test) gives TARGET the shared header of its kind.
function(mainline_precompiled_headers target kind)
  if(NOT MAINLINE_PCH OR EMSCRIPTEN)
    return()
  endif()
  set(owner mainline_pch_${kind})
  if(NOT TARGET ${owner})
    add_library(${owner} OBJECT ${CMAKE_BINARY_DIR}/mainline_pch.cpp)
    mainline_warnings(${owner})
    if(kind STREQUAL "test")
      find_package(GTest REQUIRED)
      target_link_libraries(${owner} PRIVATE mainline_thirdparty GTest::gtest GTest::gmock)
      target_precompile_headers(${owner} PRIVATE ${MAINLINE_PCH_HEADERS} <gmock/gmock.h> <gtest/gtest.h>)
    else()
      target_link_libraries(${owner} PRIVATE mainline_thirdparty)
      target_precompile_headers(${owner} PRIVATE ${MAINLINE_PCH_HEADERS})
    endif()
    if(kind STREQUAL "layer_optimised")
      target_compile_options(${owner} PRIVATE -O1)
    endif()
  endif()
  target_precompile_headers(${target} REUSE_FROM ${owner})
endfunction()

# Each library sees the headers of its own folder and of the libraries it links, nothing
# else: an include that runs up the layers (or to a folder not linked) does not compile.
# A library's include root is a folder in the build tree holding one link, named like the
# source folder, to that folder, so that includes keep their full paths ("platform/Scene.h").
# mainline_expose(TARGET PUBLIC|PRIVATE|INTERFACE FOLDER) gives TARGET the root for FOLDER
# (a path under the project, e.g. "backends/gl").
function(mainline_expose target scope folder)
  string(REPLACE "/" "_" root_name ${folder})
  set(root ${CMAKE_BINARY_DIR}/layers/${root_name})
  set(link ${root}/${folder})
  set(dest ${PROJECT_SOURCE_DIR}/${folder})
  set(current "")
  if(IS_SYMLINK ${link})
    file(READ_SYMLINK ${link} current)
  endif()
  if(NOT current STREQUAL dest)
    get_filename_component(parent ${link} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(REMOVE ${link})
    file(CREATE_LINK ${dest} ${link} SYMBOLIC)
  endif()
  target_include_directories(${target} ${scope} ${root})
endfunction()

# mainline_layer(NAME DEPS dep...) builds every .cpp under the current folder
# (recursively) into the static library mainline_NAME, which exposes that folder.
function(mainline_layer name)
  cmake_parse_arguments(L "" "" "DEPS" ${ARGN})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(srcs)
    add_library(mainline_${name} STATIC ${srcs})
    mainline_expose(mainline_${name} PUBLIC ${folder})
    target_link_libraries(mainline_${name} PUBLIC ${L_DEPS})
    mainline_warnings(mainline_${name})
    if(name IN_LIST MAINLINE_OPTIMISE_LAYERS)
      target_compile_options(mainline_${name} PRIVATE -O1)
      mainline_precompiled_headers(mainline_${name} layer_optimised)
    else()
      mainline_precompiled_headers(mainline_${name} layer)
    endif()
  else()
    add_library(mainline_${name} INTERFACE)
    mainline_expose(mainline_${name} INTERFACE ${folder})
    target_link_libraries(mainline_${name} INTERFACE ${L_DEPS})
  endif()
endfunction()

# A phone downloads the web build's module: its code is tuned for size across the whole
# program (link-time optimisation; Emscripten then runs binaryen's wasm-opt at -Oz on it).
if(EMSCRIPTEN AND CMAKE_BUILD_TYPE STREQUAL "MinSizeRel")
  add_compile_options(-Oz -flto)
  add_link_options(-Oz -flto)
endif()

# Header-only libraries from Debian (nlohmann, stb). The web build must not see
# /usr/include, so it gets a folder that links only those two.
if(EMSCRIPTEN)
  set(MAINLINE_THIRDPARTY_INCLUDE ${CMAKE_BINARY_DIR}/thirdparty-include)
  file(MAKE_DIRECTORY ${MAINLINE_THIRDPARTY_INCLUDE})
  foreach(lib nlohmann stb)
    if(NOT EXISTS ${MAINLINE_THIRDPARTY_INCLUDE}/${lib})
      file(CREATE_LINK /usr/include/${lib} ${MAINLINE_THIRDPARTY_INCLUDE}/${lib} SYMBOLIC)
    endif()
  endforeach()
  add_library(mainline_thirdparty INTERFACE)
  target_include_directories(mainline_thirdparty SYSTEM INTERFACE ${MAINLINE_THIRDPARTY_INCLUDE})
else()
  find_package(nlohmann_json 3 REQUIRED)
  add_library(mainline_thirdparty INTERFACE)
  target_link_libraries(mainline_thirdparty INTERFACE nlohmann_json::nlohmann_json)
endif()

# mainline_test(NAME DEPS dep...) builds every .cpp of the current test folder
# into one GoogleTest executable and registers its tests with CTest.
function(mainline_test name)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(test_${name} ${srcs})
  target_link_libraries(test_${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(test_${name} PRIVATE MAINLINE_SOURCE_DIR="${PROJECT_SOURCE_DIR}" MAINLINE_BINARY_DIR="${PROJECT_BINARY_DIR}")
  mainline_warnings(test_${name})
  mainline_precompiled_headers(test_${name} test)
  gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
