# Console language, console values and variable references, the any-container
# and assertions.
vorn_library(vorn_console
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/assert.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/console.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/consoleargs.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/consolequote.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/varref.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/containers/anycontainer/anycontainer.cpp
  DEPS vorn_base)

vorn_test(vorn_console_test
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/varref_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/consoleargs_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/console_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/consolequote_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/assert_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/containers/anycontainer/anycontainer_test.cpp
  DEPS vorn_console)

# The rectangle and point attribute helpers sit on the XML serializer.
if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/xml.cmake)
  vorn_test(vorn_console_xml_test
    SOURCES
      ${PROJECT_SOURCE_DIR}/tests/vorn/utils/containers/anycontainer/anycontainerxml_test.cpp
    DEPS vorn_xml)
endif()

vorn_benchmark(vorn_console_benchmark
  SOURCES ${PROJECT_SOURCE_DIR}/benchmarks/vorn/console_benchmark.cpp
  DEPS vorn_console)
