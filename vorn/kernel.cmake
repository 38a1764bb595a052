# Tasks and their kernel, timers, the start-up, the command libraries with the
# console bridge, the basic commands and the built-in test registry.
vorn_library(vorn_kernel
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/timer/timer.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tasks/task.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tasks/timedtasks.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tasks/fakethread.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tasks/taskfactory.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tasks/taskloader.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tasks/tests/cfakethread_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/kernel.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/cmdlib.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/commandfactory.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/consolebridge.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/basiccommands.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/applicationfactory.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/application.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tester/tester.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tester/testertask.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tester/testfolder.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tester/testnumber.cpp
  DEPS vorn_console vorn_xml vorn_eventbridge
)

vorn_test(vorn_kernel_test
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/timer/timer_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/tasks/task_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/kernel_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/tasks/timedtasks_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/tasks/fakethread_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/tasks/taskfactory_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/tasks/taskloader_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/consolebridge_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/basiccommands_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/application_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/tester/tester_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/tester/testnumber_test.cpp
  DEPS vorn_kernel
)

if(VORN_TESTS)
  include(${PROJECT_SOURCE_DIR}/tests/e2e/e2e.cmake)
endif()

vorn_benchmark(vorn_kernel_benchmark
  SOURCES ${PROJECT_SOURCE_DIR}/benchmarks/vorn/kernel_benchmark.cpp
  DEPS vorn_kernel
)
