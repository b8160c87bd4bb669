# The web preset's toolchain: Emscripten's own CMake platform file (as emcmake passes it),
# found from `em-config EMSCRIPTEN_ROOT` or the Debian package's place.
if(NOT TL_EMSCRIPTEN_ROOT)
  execute_process(COMMAND em-config EMSCRIPTEN_ROOT OUTPUT_VARIABLE TL_EMSCRIPTEN_ROOT
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT TL_EMSCRIPTEN_ROOT)
    set(TL_EMSCRIPTEN_ROOT /usr/share/emscripten)
  endif()
  set(TL_EMSCRIPTEN_ROOT "${TL_EMSCRIPTEN_ROOT}" CACHE PATH "Emscripten's root directory")
endif()
include("${TL_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake")
# emcc's JavaScript optimiser needs Debian's Node modules (acorn) on Node's path.
if(EXISTS /usr/share/nodejs)
  set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
endif()
