# The side-by-side level PNG yardstick: reading a level PNG as the editor
# does against plain libpng with pugixml (Debian's libpugixml-dev) on the
# same files. A measuring tool only, never part of the game or the test run;
# nothing else links pugixml.
find_package(pugixml CONFIG QUIET)
if(NOT TARGET pugixml::pugixml AND NOT TARGET pugixml)
  message(FATAL_ERROR "QUILLO_LEVELPNG_YARDSTICK needs pugixml (apt-get install libpugixml-dev)")
endif()
vorn_pkg_config(PNG libpng)
add_executable(quillo_levelpng_yardstick ${PROJECT_SOURCE_DIR}/benchmarks/levelpng_yardstick/levelpng_yardstick.cpp)
target_compile_options(quillo_levelpng_yardstick PRIVATE ${VORN_WARNINGS})
target_include_directories(quillo_levelpng_yardstick PRIVATE ${PROJECT_SOURCE_DIR})
vorn_link_whole(quillo_levelpng_yardstick quillo_sharing)
target_link_libraries(quillo_levelpng_yardstick PRIVATE PkgConfig::PNG)
if(TARGET pugixml::pugixml)
  target_link_libraries(quillo_levelpng_yardstick PRIVATE pugixml::pugixml)
else()
  target_link_libraries(quillo_levelpng_yardstick PRIVATE pugixml)
endif()
