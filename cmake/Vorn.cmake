# Helpers shared by every engine and game module.
#
# A module is a static library. Programs and tests link their modules whole
# (--whole-archive), because task types and built-in tests register
# themselves from static objects that nothing else references.

set(VORN_WARNINGS -Wall -Wextra -Wno-unused-parameter)
# Shadowed locals are a GCC-only warning; clang (the fuzz build) has no such
# option and would warn about it on every file.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND VORN_WARNINGS -Wshadow=local)
endif()
# The test run builds with every warning an error (scripts/test.sh), so that
# no warning lands.
option(VORN_WARNINGS_AS_ERRORS "Fail the build on a compiler warning" OFF)
if(VORN_WARNINGS_AS_ERRORS)
  list(APPEND VORN_WARNINGS -Werror)
endif()

# vorn_library(name SOURCES ... [DEPS ...])
function(vorn_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${VORN_WARNINGS} ${VORN_FUZZ_COVERAGE})
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
  set_property(GLOBAL APPEND PROPERTY VORN_LIBRARIES ${name})
endfunction()

# vorn_fast_link(target): links the program with lld, where the compiler
# takes it (VORN_LINKER_HAS_LLD in CMakeLists.txt).
function(vorn_fast_link target)
  if(VORN_LINKER_HAS_LLD)
    target_link_options(${target} PRIVATE -fuse-ld=lld)
  endif()
endfunction()

# Links the given modules into target whole, so that their static
# registration objects survive.
function(vorn_link_whole target)
  target_link_libraries(${target} PRIVATE -Wl,--whole-archive ${ARGN} -Wl,--no-whole-archive ${ARGN})
endfunction()

# vorn_add_test(NAME name COMMAND command... [WORKING_DIRECTORY dir]): a
# test whose command runs in a home of its own, made afresh for each run
# (vorn_test_home, tests/vorn/testenvironment.h): HOME, the XDG folders and
# TEST_TMPDIR lie in a folder of mode 0700 outside the build folder, on a
# way the per-user folders' rule takes for the runner's own wherever the
# clone lies, so that no test reads or writes a real user's files. Every
# test is registered so (the test test_homes checks it).
function(vorn_add_test)
  cmake_parse_arguments(PARSE_ARGV 0 ARG "" "NAME;WORKING_DIRECTORY" "COMMAND")
  # As add_test does, a program of the build named first is its file.
  list(GET ARG_COMMAND 0 program)
  if(TARGET ${program})
    list(REMOVE_AT ARG_COMMAND 0)
    list(PREPEND ARG_COMMAND $<TARGET_FILE:${program}>)
  endif()
  set(directory)
  if(ARG_WORKING_DIRECTORY)
    set(directory WORKING_DIRECTORY ${ARG_WORKING_DIRECTORY})
  endif()
  add_test(NAME ${ARG_NAME} COMMAND $<TARGET_FILE:vorn_test_home> ${ARG_NAME} ${ARG_COMMAND} ${directory})
endfunction()

# vorn_test_timeout(test seconds): the test's time-out. Under the sanitizers
# every program runs a few times slower than in the normal build, so there it
# is three times as long.
set(VORN_TIMEOUT_FACTOR 1)
if(VORN_SANITIZE OR VORN_FUZZ)
  set(VORN_TIMEOUT_FACTOR 3)
endif()
function(vorn_test_timeout test_name seconds)
  math(EXPR scaled "${seconds} * ${VORN_TIMEOUT_FACTOR}")
  set_tests_properties(${test_name} PROPERTIES TIMEOUT ${scaled})
endfunction()

# vorn_e2e_test_properties(test seconds [MAIN_PATH]): marks a test that
# plays the real program on a virtual display. Such a test plays at a
# person's pace and keeps a core busy about half of its time (drawing in
# software), so it is not counted in cores: it takes one slot of the
# resource "e2e", whose number scripts/test.sh sets in the file it gives
# ctest's --resource-spec-file (without such a file, ctest runs it in an
# ordinary job slot). Its label is "e2e"; a test that plays one of
# the game's main paths (the main menu, a level, the map, the editor, online)
# is labelled "e2e_main_path" instead, and the test run runs it in the
# sanitizer build too (`ctest -LE '^e2e$'` there).
function(vorn_e2e_test_properties test_name seconds)
  set(label e2e)
  if("MAIN_PATH" IN_LIST ARGN)
    set(label e2e_main_path)
  endif()
  # Its time-out also stands for its length: ctest starts the longest
  # first, so that no long test starts last and holds up the end of the run.
  set_tests_properties(${test_name} PROPERTIES LABELS ${label} RESOURCE_GROUPS e2e:1 COST ${seconds})
  vorn_test_timeout(${test_name} ${seconds})
endfunction()

# vorn_test_compile_settings(target): how every test source compiles. Each
# reads GoogleTest's and GoogleMock's headers, which take longer to read than
# most tests take to compile: they are read once, into the precompiled header
# of the tests' main (tests/testhelpers.cmake), and every other test target
# reuses it. A precompiled header serves only sources compiled with the
# macros it was made with, so every test source gets the macros that some of
# them have from GoogleTest and from SDL's flags.
function(vorn_test_compile_settings target)
  target_compile_options(${target} PRIVATE ${VORN_WARNINGS})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${target} PRIVATE GTEST_HAS_PTHREAD=1 _REENTRANT)
  if(target STREQUAL "vorn_test_main")
    target_precompile_headers(${target} PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
  else()
    target_precompile_headers(${target} REUSE_FROM vorn_test_main)
  endif()
endfunction()

# vorn_test_helper(name SOURCE file [DEPS ...] [DEFINITIONS ...]): a source
# that many test programs list (their main, a fake surface, the XML helpers,
# the display fixture) is compiled once, into the object library name, with
# the headers of DEPS; every test program that lists the file links those
# objects instead of compiling it again. Helpers are registered before the
# programs that list them (tests/testhelpers.cmake).
function(vorn_test_helper name)
  cmake_parse_arguments(ARG "" "SOURCE" "DEPS;DEFINITIONS" ${ARGN})
  add_library(${name} OBJECT ${ARG_SOURCE})
  vorn_test_compile_settings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  if(ARG_DEFINITIONS)
    target_compile_definitions(${name} PRIVATE ${ARG_DEFINITIONS})
  endif()
  string(MAKE_C_IDENTIFIER "${ARG_SOURCE}" key)
  set_property(GLOBAL PROPERTY VORN_TEST_HELPER_${key} ${name})
endfunction()

# vorn_take_test_helpers(sources_var helpers_var): takes the registered
# helpers' files out of the source list and names their libraries instead.
function(vorn_take_test_helpers sources_var helpers_var)
  set(kept)
  set(helpers)
  foreach(source IN LISTS ${sources_var})
    string(MAKE_C_IDENTIFIER "${source}" key)
    get_property(helper GLOBAL PROPERTY VORN_TEST_HELPER_${key})
    if(helper)
      list(APPEND helpers ${helper})
    else()
      list(APPEND kept ${source})
    endif()
  endforeach()
  set(${sources_var} ${kept} PARENT_SCOPE)
  set(${helpers_var} ${helpers} PARENT_SCOPE)
endfunction()

# vorn_test(name [DISPLAY] [WORKING_DIRECTORY dir] [SHARDS n] SOURCES ...
# [DEPS ...]): one GoogleTest program, one ctest entry, or with SHARDS the n
# entries name_1ofn ... name_nofn, each running every n-th of its cases
# (GoogleTest's sharding). With DISPLAY the program runs on a
# virtual X display of its own (tests/e2e/with_display.sh, awaited with the
# display probe), keeps Mesa's OpenGL driver loaded from its start to its end
# (tests/vorn/gfx/opengl/gldriverkeeper.cpp), so that LeakSanitizer can name
# the driver's frames, and runs with the sanitizer options of every program
# on a virtual display (tests/e2e/sanitizer_options.sh).
function(vorn_test name)
  if(NOT VORN_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "DISPLAY" "WORKING_DIRECTORY;SHARDS" "SOURCES;DEPS" ${ARGN})
  # The tests' own main starts the log and the per-user folders' lock as
  # the program's main does, after taking ctest's environment when run by
  # hand.
  set(sources ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/vorn/testmain.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/testenvironment.cpp)
  if(ARG_DISPLAY)
    list(APPEND sources ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/opengl/gldriverkeeper.cpp)
  endif()
  vorn_take_test_helpers(sources helpers)
  add_executable(${name} ${sources})
  # Its command runs in a home of its own (vorn_add_test).
  add_dependencies(${name} vorn_test_home)
  vorn_test_compile_settings(${name})
  vorn_link_whole(${name} ${ARG_DEPS})
  vorn_fast_link(${name})
  target_link_libraries(${name} PRIVATE ${helpers} vorn_base GTest::gtest GTest::gmock)
  if(ARG_DISPLAY)
    vorn_pkg_config(GL gl)
    vorn_pkg_config(X11 x11)
    target_link_libraries(${name} PRIVATE PkgConfig::GL PkgConfig::X11 ${CMAKE_DL_LIBS})
  endif()
  set(command ${name} --gtest_brief=1)
  if(ARG_DISPLAY)
    set(command bash ${PROJECT_SOURCE_DIR}/tests/e2e/with_display.sh $<TARGET_FILE:vorn_display_probe>
      $<TARGET_FILE:${name}> --gtest_brief=1)
  endif()
  # A program runs in its own folder or in the source folder, which is
  # where it goes when run by hand too (tests/vorn/testenvironment.h).
  set(directory)
  if(ARG_WORKING_DIRECTORY)
    if(NOT ARG_WORKING_DIRECTORY STREQUAL PROJECT_SOURCE_DIR)
      message(FATAL_ERROR "${name}: a test runs in its own folder or in the source folder")
    endif()
    set(directory WORKING_DIRECTORY ${ARG_WORKING_DIRECTORY})
    set_property(TARGET vorn_test_testenvironment APPEND PROPERTY VORN_TESTS_IN_SOURCE ${name})
  endif()
  if(NOT ARG_SHARDS OR ARG_SHARDS LESS 2)
    vorn_add_test(NAME ${name} COMMAND ${command} ${directory})
    return()
  endif()
  # A long program is run in shards, each a test of its own that runs every
  # SHARDS-th case, so that its cases spread over the cores.
  foreach(shard RANGE 1 ${ARG_SHARDS})
    set(test_name ${name}_${shard}of${ARG_SHARDS})
    math(EXPR index "${shard} - 1")
    vorn_add_test(NAME ${test_name} COMMAND ${command} ${directory})
    set_tests_properties(${test_name} PROPERTIES ENVIRONMENT "GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${index}")
  endforeach()
endfunction()

# vorn_pkg_config(PREFIX module): the pkg-config module as the imported target
# PkgConfig::PREFIX, found once however many concerns ask for it.
function(vorn_pkg_config prefix module)
  if(NOT TARGET PkgConfig::${prefix})
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(${prefix} REQUIRED IMPORTED_TARGET ${module})
  endif()
endfunction()

# vorn_benchmark(name SOURCES ... DEPS ...): one Google Benchmark program that
# links its modules whole; built only with VORN_BENCHMARKS.
function(vorn_benchmark name)
  if(NOT VORN_BENCHMARKS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${VORN_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  vorn_link_whole(${name} ${ARG_DEPS})
  vorn_fast_link(${name})
  target_link_libraries(${name} PRIVATE benchmark::benchmark)
endfunction()

# vorn_fuzz_target(name RUN kind SOURCES ... DEPS ... [SEEDS program]): one
# libFuzzer program that links its modules whole; built only with VORN_FUZZ.
# With the tests it is also the test fuzz_<kind>, which runs it on its seeds
# for 20 s (tests/fuzz/run_fuzz.sh knows each kind's seeds; SEEDS names the
# program of this build that writes some of them): a program that does not
# build, or a crash, leak or hang on a seed, fails the test run.
function(vorn_fuzz_target name)
  if(NOT VORN_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "RUN;SEEDS" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${VORN_FUZZ_COVERAGE})
  vorn_link_whole(${name} ${ARG_DEPS})
  vorn_fast_link(${name})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  if(NOT TARGET vorn_fuzz_programs)
    add_custom_target(vorn_fuzz_programs)
  endif()
  add_dependencies(vorn_fuzz_programs ${name})
  if(VORN_TESTS)
    add_dependencies(vorn_fuzz_programs vorn_test_home)
  endif()
  if(ARG_SEEDS)
    add_dependencies(vorn_fuzz_programs ${ARG_SEEDS})
  endif()
  if(VORN_TESTS)
    set(seed_program)
    if(ARG_SEEDS)
      set(seed_program $<TARGET_FILE:${ARG_SEEDS}>)
    endif()
    vorn_add_test(NAME fuzz_${ARG_RUN}
      COMMAND bash ${PROJECT_SOURCE_DIR}/tests/fuzz/run_fuzz.sh ${ARG_RUN} 20 ${CMAKE_BINARY_DIR}/fuzz/${ARG_RUN}
        $<TARGET_FILE:${name}> ${seed_program}
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
    set_tests_properties(fuzz_${ARG_RUN} PROPERTIES LABELS fuzz)
  endif()
endfunction()

# vorn_preload_library(name SOURCES ... [LIBS ...]): a shared library that
# tests put in LD_PRELOAD to watch the program's calls into a system
# library. It is built without the sanitizers whatever the build: it is
# loaded before the program's own runtime, and into the plain programs that
# start it (timeout, env), where an instrumented library could not load.
# Each also keeps the OpenGL driver loaded until the program ends
# (tests/e2e/gl_driver_keeper.cpp), so that LeakSanitizer can name its frames.
function(vorn_preload_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/e2e/gl_driver_keeper.cpp)
  set_target_properties(${name} PROPERTIES COMPILE_OPTIONS "" LINK_OPTIONS "")
  target_compile_options(${name} PRIVATE ${VORN_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} ${CMAKE_DL_LIBS})
endfunction()
