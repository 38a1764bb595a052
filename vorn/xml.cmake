# The XML node tree, its parser and writer, and the two-way serializer
# through which every data file is read and written.
vorn_library(vorn_xml
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/xml/xmlentities.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/xml/xmltextarena.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/xml/xmlnode.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/xml/xmlhandler.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/xml/xmlparser.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/xml/xmlstreamhandler.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/xml/xmlserializer.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/xml/xmlvector2.cpp
  DEPS vorn_console)
# The parser is one unit of many small functions inlined into a few loops,
# past the growth GCC allows a unit by default: there any change to it
# could drop the inlining of its hottest paths. At 80 its fast paths for
# indented lines, runs of short elements and listed attributes no longer all
# fit; 150 leaves room above what they take (300 builds the same code).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/utils/xml/xmlparser.cpp
    PROPERTIES COMPILE_OPTIONS "--param=inline-unit-growth=150")
endif()

vorn_test(vorn_xml_test
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/filesystem/filecalls.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/xml/xmltestutils.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/xml/xmlnode_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/xml/xmltextarena_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/xml/xmlparser_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/xml/xmlstreamhandler_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/xml/xmlserializer_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/xml/xmlvaluerange_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/xml/xmlvector2_test.cpp
  DEPS vorn_xml)

if(TARGET vorn_xml_test)
  # Hostile-input cases would hang rather than fail if parsing turned
  # quadratic again.
  vorn_test_timeout(vorn_xml_test 120)
  # The writer's files must satisfy a standard XML parser; the test skips
  # itself when xmllint is not installed.
  find_program(VORN_XMLLINT xmllint)
  if(VORN_XMLLINT)
    target_compile_definitions(vorn_xml_test PRIVATE VORN_XMLLINT="${VORN_XMLLINT}")
  endif()
endif()

option(VORN_XML_YARDSTICK "Build the side-by-side XML yardstick (needs libpugixml-dev)" OFF)
if(VORN_BENCHMARKS AND VORN_XML_YARDSTICK)
  include(${PROJECT_SOURCE_DIR}/benchmarks/xml_yardstick/yardstick.cmake)
endif()

if(VORN_BENCHMARKS)
  add_executable(vorn_xml_benchmark ${PROJECT_SOURCE_DIR}/benchmarks/vorn/utils/xml/xmlparser_benchmark.cpp)
  target_compile_options(vorn_xml_benchmark PRIVATE ${VORN_WARNINGS})
  vorn_link_whole(vorn_xml_benchmark vorn_xml)
endif()

# The built-in self-test that the "unittest" task runs; it registers with the
# kernel's test registry.
vorn_library(vorn_xmlselftests
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/utils/xml/tests/xml_tester.cpp
  DEPS vorn_xml vorn_kernel)

vorn_test(vorn_xmlselftests_test
  SOURCES ${PROJECT_SOURCE_DIR}/tests/vorn/utils/xml/xmlselftests_test.cpp
  DEPS vorn_xmlselftests)
