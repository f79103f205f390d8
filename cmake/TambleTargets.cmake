# One static library per source folder, one test program per test folder,
# one benchmark program per file under bench/. Sources are found by glob so
# that adding a file needs no edit here.
set(TAMBLE_LIBRARIES "" CACHE INTERNAL "")

# A library folder may hold the folder of another library (registered
# first, because the outer one builds on it); the outer one leaves those
# files to it. Same for their test folders.
function(tamble_drop_nested list_var dir prefix)
  set(kept ${${list_var}})
  foreach(entry ${TAMBLE_LIBRARIES})
    string(REPLACE "=" ";" parts "${entry}")
    list(GET parts 1 other)
    if(NOT other STREQUAL dir AND other MATCHES "^${dir}/")
      list(FILTER kept EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${prefix}${other}/")
    endif()
  endforeach()
  set(${list_var} ${kept} PARENT_SCOPE)
endfunction()

function(tamble_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       "${CMAKE_SOURCE_DIR}/${dir}/*.cpp" "${CMAKE_SOURCE_DIR}/${dir}/*.c")
  tamble_drop_nested(sources "${dir}" "")
  if(NOT sources)
    message(FATAL_ERROR "${dir}/ has no source files: register it once its first file lands")
  endif()
  set(target tamble_${name})
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  set(TAMBLE_LIBRARIES "${TAMBLE_LIBRARIES};${name}=${dir}" CACHE INTERNAL "")
endfunction()

# Test programs need no -O2: at -O1 they compile in half the time and run
# about as fast (the code they test is built at -O2).
function(tamble_test_program target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo>:-O1>)
endfunction()

# tests/<dir>/ holds the tests of the library built from <dir>/; files
# directly in a test folder form one program, tests/<dir>/support/ holds
# shared fixtures and doubles.
function(tamble_tests_for_all)
  include(GoogleTest)
  # Every test program, for builds that only run the tests (sanitizers).
  add_custom_target(tamble_tests)
  foreach(entry ${TAMBLE_LIBRARIES})
    string(REPLACE "=" ";" parts "${entry}")
    list(GET parts 0 name)
    list(GET parts 1 dir)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp")
    tamble_drop_nested(sources "${dir}" "tests/")
    if(NOT sources)
      continue()
    endif()
    set(target tests_${name})
    add_executable(${target} ${sources})
    tamble_test_program(${target})
    target_include_directories(${target} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
    target_link_libraries(${target} PRIVATE tamble_${name} GTest::gtest GTest::gmock tamble_test_main)
    add_dependencies(tamble_tests ${target})
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
                         PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
  endforeach()
endfunction()

# tests/app/ holds the tests of what only the whole program puts together
# (shell scripts that run it, and GoogleTest files linked like it).
function(tamble_program_tests dir)
  include(GoogleTest)
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(tests_app ${sources})
  tamble_test_program(tests_app)
  target_include_directories(tests_app PRIVATE "${CMAKE_SOURCE_DIR}/tests")
  target_link_libraries(tests_app PRIVATE tamble_all GTest::gtest GTest::gmock tamble_test_main)
  if(TARGET tamble_tests)
    add_dependencies(tamble_tests tests_app)
  endif()
  gtest_discover_tests(tests_app DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
endfunction()

function(tamble_benchmarks dir)
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
  foreach(src ${sources})
    get_filename_component(stem "${src}" NAME_WE)
    add_executable(bench_${stem} ${src})
    # Benchmarks may build their data with the tests' doubles and builders.
    target_include_directories(bench_${stem} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
    target_link_libraries(bench_${stem} PRIVATE tamble_all benchmark::benchmark)
  endforeach()
endfunction()

# Each fuzz target links the libraries it includes (DEPS), not the whole game.
function(tamble_fuzzers dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
  foreach(src ${sources})
    get_filename_component(stem "${src}" NAME_WE)
    add_executable(fuzz_${stem} ${src})
    target_compile_options(fuzz_${stem} PRIVATE -fsanitize=fuzzer,address)
    target_link_options(fuzz_${stem} PRIVATE -fsanitize=fuzzer,address)
    target_link_libraries(fuzz_${stem} PRIVATE ${ARG_DEPS})
  endforeach()
endfunction()

# Shared test entry: every test program runs with a fresh data folder.
file(GLOB TAMBLE_TEST_SUPPORT CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/support/*.cpp")
add_library(tamble_test_main STATIC ${TAMBLE_TEST_SUPPORT})
target_include_directories(tamble_test_main PUBLIC "${CMAKE_SOURCE_DIR}/tests")
target_link_libraries(tamble_test_main PUBLIC GTest::gtest)
