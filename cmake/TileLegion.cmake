# Helpers shared by every folder's CMakeLists.txt.

# Warnings for our own code; third-party headers come in as SYSTEM includes.
function(tl_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror
    -Wno-missing-field-initializers)
endfunction()

# tl_library(<name> SOURCES ... DEPS ...): a static library of the engine, framework or game.
# The include root is the repository root, so code includes "engine/core/GameObject.h".
function(tl_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  tl_warnings(${name})
endfunction()

# tl_test(<name> SOURCES ... DEPS ... [ENVIRONMENT VAR=value;...]): one GoogleTest program, each
# test registered with ctest (with that environment).
function(tl_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE TL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  tl_warnings(${name})
  if(ARG_ENVIRONMENT)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

# tl_bench(<name> SOURCES ... DEPS ...): a Google Benchmark program.
function(tl_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  tl_warnings(${name})
endfunction()

macro(tl_add_optional_subdirectory dir)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endmacro()

# Adds <root>/<sub> for each listed sub-folder that exists, in the order given.
macro(tl_add_subdirectories root)
  foreach(sub ${ARGN})
    tl_add_optional_subdirectory(${root}/${sub})
  endforeach()
endmacro()
