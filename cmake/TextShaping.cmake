# HarfBuzz (shaping) and FriBidi (direction) for the text of every script the game draws.
# Natively Debian's libraries; the web build compiles Debian's sources of the same two with
# its own Emscripten (tools/web-text-libs), since no prebuilt WebAssembly copy ships.
add_library(mainline_textshaping INTERFACE)
if(EMSCRIPTEN)
  set(MAINLINE_TEXT_LIBS_DIR ${CMAKE_BINARY_DIR}/text-libs)
  if(NOT EXISTS ${MAINLINE_TEXT_LIBS_DIR}/lib/libharfbuzz.a OR NOT EXISTS ${MAINLINE_TEXT_LIBS_DIR}/lib/libfribidi.a)
    message(STATUS "Compiling HarfBuzz and FriBidi from Debian's sources for the web build")
    execute_process(COMMAND ${PROJECT_SOURCE_DIR}/tools/web-text-libs ${MAINLINE_TEXT_LIBS_DIR}
                    RESULT_VARIABLE text_libs_failed)
    if(text_libs_failed)
      message(FATAL_ERROR "tools/web-text-libs failed (it needs Debian's deb-src entry: run tools/install-deps)")
    endif()
  endif()
  # The game's module only has the headers: the libraries go into the shaper module
  # (app/web), which the page fetches the first time a text needs shaping.
  target_include_directories(mainline_textshaping SYSTEM INTERFACE ${MAINLINE_TEXT_LIBS_DIR}/include/harfbuzz
                                                                    ${MAINLINE_TEXT_LIBS_DIR}/include/fribidi)
  add_library(mainline_textshaping_libs INTERFACE)
  target_link_libraries(mainline_textshaping_libs INTERFACE mainline_textshaping
                        ${MAINLINE_TEXT_LIBS_DIR}/lib/libharfbuzz.a ${MAINLINE_TEXT_LIBS_DIR}/lib/libfribidi.a)
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(MAINLINE_HB_FRIBIDI REQUIRED IMPORTED_TARGET harfbuzz fribidi)
  target_link_libraries(mainline_textshaping INTERFACE PkgConfig::MAINLINE_HB_FRIBIDI)
endif()
