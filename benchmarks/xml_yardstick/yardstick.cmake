# The side-by-side XML yardstick: our reader and writer against pugixml
# (Debian's libpugixml-dev) on the same files. A measuring tool only, never
# part of the game or the test run; nothing else links pugixml.
find_package(pugixml CONFIG QUIET)
if(NOT TARGET pugixml::pugixml AND NOT TARGET pugixml)
  message(FATAL_ERROR "VORN_XML_YARDSTICK needs pugixml (apt-get install libpugixml-dev)")
endif()
add_executable(vorn_xml_yardstick ${PROJECT_SOURCE_DIR}/benchmarks/xml_yardstick/xml_yardstick.cpp)
target_compile_options(vorn_xml_yardstick PRIVATE ${VORN_WARNINGS})
target_include_directories(vorn_xml_yardstick PRIVATE ${PROJECT_SOURCE_DIR})
vorn_link_whole(vorn_xml_yardstick vorn_xml)
if(TARGET pugixml::pugixml)
  target_link_libraries(vorn_xml_yardstick PRIVATE pugixml::pugixml)
else()
  target_link_libraries(vorn_xml_yardstick PRIVATE pugixml)
endif()
