# The option records (debug, gameplay, game) and their one owner with the
# option files.
vorn_library(quillo_options
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/options/globaloptions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/options/optionsdebug.cpp
    ${CMAKE_CURRENT_LIST_DIR}/options/optionsgame.cpp
    ${CMAKE_CURRENT_LIST_DIR}/options/optionsgameplay.cpp
  DEPS quillo_camera vorn_xml vorn_sdl vorn_d3d vorn_kernel vorn_utils
)

# The option files in installation folders and homes of the test's own; the
# shipped default files against the compiled-in values.
vorn_test(quillo_options_test
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/xml/xmltestutils.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/options/globaloptions_test.cpp
  DEPS quillo_options
)
if(TARGET quillo_options_test)
  target_compile_definitions(quillo_options_test PRIVATE QUILLO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()

# End to end: a copy of the program with a task that reads an option when
# the start script starts it, started and ended without a display in a fresh
# working folder and home. The copy links every library, the last of which
# are known only once every concern is read.
if(EXISTS ${PROJECT_SOURCE_DIR}/vorn/main.cpp AND VORN_TESTS)
  add_executable(quillo_options_probe ${PROJECT_SOURCE_DIR}/vorn/main.cpp ${PROJECT_SOURCE_DIR}/tests/e2e/options_probe.cpp)
  target_compile_options(quillo_options_probe PRIVATE ${VORN_WARNINGS})
  target_include_directories(quillo_options_probe PRIVATE ${PROJECT_SOURCE_DIR})
  function(quillo_options_probe_link)
    get_property(all_libraries GLOBAL PROPERTY VORN_LIBRARIES)
    vorn_link_whole(quillo_options_probe ${all_libraries})
  endfunction()
  cmake_language(DEFER CALL quillo_options_probe_link)
  vorn_add_test(NAME e2e_option_files
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/option_files.sh $<TARGET_FILE:quillo_options_probe> ${PROJECT_SOURCE_DIR})
  vorn_e2e_test_properties(e2e_option_files 120)
endif()
