# The engine's base: singletons, strings, the log, user folders and file
# helpers, smart pointers, memory pools, containers and libraries opened when
# first needed.
vorn_library(vorn_base
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/log.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/foldersandlog.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/string/stringutils.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/string/utf8.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/filesystem/damagedfiles.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/filesystem/datafile.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/filesystem/filesystemutils.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/filesystem/foreignfolders.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/filesystem/otherwriters.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/filesystem/readablefile.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/filesystem/savefaults.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/filesystem/unopenedfiles.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/filesystem/userfolderlock.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/filesystem/userfolders.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/filesystem/userpath.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/filesystem/writablefile.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/memorypool/memorypool.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/sharedlibrary/sharedlibrary.cpp
)

vorn_test(vorn_base_test
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/designpatterns/singleton/singleton_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/string/stringutils_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/string/utf8_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/containers/array2d/array2d_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/containers/map/maphelper_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/containers/staticarray/staticarray_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/containers/weightedvector/weightedvector_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/smartptr/smartptr_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/memorypool/memorypool_test.cpp
  DEPS vorn_base
)

if(TARGET vorn_base_test)
  # Splitting and replacing long hostile texts would hang rather than fail if
  # they turned quadratic again.
  vorn_test_timeout(vorn_base_test 120)
endif()

# The log in a program of its own: its tests check the log's own file from the
# first line of the run.
vorn_test(vorn_log_test
  SOURCES ${PROJECT_SOURCE_DIR}/tests/vorn/log_test.cpp
  DEPS vorn_base
)
if(TARGET vorn_log_test)
  # A program that never starts the log, which the log test runs.
  add_executable(vorn_log_without_start ${PROJECT_SOURCE_DIR}/tests/vorn/logwithoutstart.cpp)
  target_compile_options(vorn_log_without_start PRIVATE ${VORN_WARNINGS})
  target_link_libraries(vorn_log_without_start PRIVATE vorn_base vorn_test_testenvironment)
  add_dependencies(vorn_log_test vorn_log_without_start)
  target_compile_definitions(vorn_log_test PRIVATE VORN_LOG_WITHOUT_START="$<TARGET_FILE:vorn_log_without_start>")
  # The log test run by hand from the build folder, as a developer runs it
  # (tools/tests/by_hand.sh): it passes and writes nothing into the HOME it
  # was given, but into a home of its own (tests/vorn/testenvironment.h).
  vorn_add_test(NAME vorn_log_test_by_hand
    COMMAND bash ${PROJECT_SOURCE_DIR}/tools/tests/by_hand.sh ${CMAKE_BINARY_DIR} $<TARGET_FILE:vorn_log_test>)
endif()

vorn_test(vorn_filesystem_test
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/filesystem/datafile_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/filesystem/filecalls.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/filesystem/filesystemutils_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/filesystem/foreignfolders_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/filesystem/otherwriters_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/filesystem/readablefile_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/filesystem/userpath_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/filesystem/writablefile_test.cpp
  DEPS vorn_base
)

# The built-in self-tests of the base, the containers and the timer, which the
# "unittest" task runs; they register with the kernel's test registry.
vorn_library(vorn_baseselftests
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/designpatterns/singleton/tests/csingleton_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/string/tests/string_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/containers/array2d/tests/carray2d_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/containers/map/tests/cmaphelper_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/containers/map/tests/cmaphelpersorted_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/containers/anycontainer/tests/canycontainer_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/containers/weightedvector/tests/cweightedvectortest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/containers/staticarray/tests/cstaticarray_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/timer/tests/ctimer_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/smartptr/tests/csmartptr_test.cpp
  DEPS vorn_base vorn_kernel
)

vorn_test(vorn_baseselftests_test
  SOURCES ${PROJECT_SOURCE_DIR}/tests/vorn/utils/baseselftests_test.cpp
  DEPS vorn_baseselftests
)

vorn_benchmark(vorn_base_benchmark
  SOURCES ${PROJECT_SOURCE_DIR}/benchmarks/vorn/utils/base_benchmark.cpp
  DEPS vorn_base
)
