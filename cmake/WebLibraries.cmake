# The web build's libraries, under the target names the native build gets from pkg-config
# and find_package, so no folder's CMakeLists.txt needs to know which build it is in.
# SDL2, SDL2_mixer, Bullet and pugixml come built for Emscripten by scripts/web-libs.sh
# (TL_WEB_LIBS is its prefix) and are linked by their full .a paths: "-lSDL2" would make
# emcc reach for its own SDL port and try to download it. glm, nlohmann-json, stb and CLI11
# are header-only and come from the system's include folder through links in the build
# tree (the whole /usr/include would bring the host's C library headers in).

set(TL_WEB_LIBS "$ENV{TL_WEB_LIBS}" CACHE PATH "Prefix of the libraries built by scripts/web-libs.sh")
if(NOT EXISTS "${TL_WEB_LIBS}/lib/libSDL2.a")
  message(FATAL_ERROR "TL_WEB_LIBS (${TL_WEB_LIBS}) holds no libSDL2.a: run scripts/web.sh, which builds the libraries")
endif()

set(TL_WEB_HEADERS "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${TL_WEB_HEADERS}")
foreach(dir glm nlohmann stb CLI)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/install-deps.sh")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${TL_WEB_HEADERS}/${dir}" SYMBOLIC)
endforeach()

function(tl_web_target name)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} SYSTEM INTERFACE ${ARG_INCLUDES})
  target_link_libraries(${name} INTERFACE ${ARG_LIBS})
endfunction()

set(lib "${TL_WEB_LIBS}/lib")
tl_web_target(PkgConfig::SDL2 INCLUDES "${TL_WEB_LIBS}/include/SDL2" LIBS "${lib}/libSDL2.a")
tl_web_target(PkgConfig::SDL2_MIXER INCLUDES "${TL_WEB_LIBS}/include/SDL2" LIBS "${lib}/libSDL2_mixer.a")
tl_web_target(PkgConfig::BULLET INCLUDES "${TL_WEB_LIBS}/include/bullet"
  LIBS "${lib}/libBulletDynamics.a" "${lib}/libBulletCollision.a" "${lib}/libLinearMath.a")
tl_web_target(PkgConfig::PUGIXML INCLUDES "${TL_WEB_LIBS}/include" LIBS "${lib}/libpugixml.a")
# WebGL 2 is OpenGL ES 3.0: the GLES3 headers stand in for libepoxy (engine/platform/web/compat).
tl_web_target(PkgConfig::EPOXY)
tl_web_target(glm::glm INCLUDES "${TL_WEB_HEADERS}")
tl_web_target(nlohmann_json::nlohmann_json INCLUDES "${TL_WEB_HEADERS}")
tl_web_target(CLI11::CLI11 INCLUDES "${TL_WEB_HEADERS}")
set(STB_INCLUDE_DIR "${TL_WEB_HEADERS}/stb")
unset(lib)

# What Emscripten 3.1.6's libc++ lacks (<coroutine>, float <charconv>), before its own headers.
include_directories(BEFORE SYSTEM "${PROJECT_SOURCE_DIR}/engine/platform/web/compat")
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
