# Console language, console values and variable references, the any-container
# and assertions.
vorn_library(vorn_console
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/assert.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/console.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/consoleargs.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/varref.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/containers/anycontainer/anycontainer.cpp
  DEPS vorn_base)

vorn_test(vorn_console_test
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/varref_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/consoleargs_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/console_test.cpp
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

if(VORN_BENCHMARKS)
  find_package(benchmark REQUIRED)
  add_executable(vorn_console_benchmark ${PROJECT_SOURCE_DIR}/benchmarks/vorn/console_benchmark.cpp)
  target_compile_options(vorn_console_benchmark PRIVATE ${VORN_WARNINGS})
  vorn_link_whole(vorn_console_benchmark vorn_console)
  target_link_libraries(vorn_console_benchmark PRIVATE benchmark::benchmark)
endif()
