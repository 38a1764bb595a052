# The moving parts of the island map: its level records, the edge-scrolling
# camera, the route search with the ball that rolls along it, and the
# hand-drawn lines between levels.
vorn_library(quillo_mappieces
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ui/ballroller.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ui/levelmapdata.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ui/mappathlines.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ui/maproutefinder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ui/mousemovecamera.cpp
  DEPS quillo_cameraanimation quillo_camera vorn_input vorn_gfx vorn_xml vorn_utils
)

vorn_test(quillo_mappieces_test
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/memorysurface.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/xml/xmltestutils.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/ui/ballroller_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/ui/levelmapdata_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/ui/mappathlines_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/ui/mousemovecamera_test.cpp
  DEPS quillo_mappieces
)

# End to end: a copy of the program with a task that lays out the map's
# pieces (tests/e2e/map_probe.cpp) runs on a virtual display, driven by
# xdotool with the real pointer; the snapshots are kept under
# artefacts/map/ in the build tree. The copy links every library, the last
# of which are known only once every concern is read.
if(EXISTS ${PROJECT_SOURCE_DIR}/vorn/main.cpp AND TARGET vorn_opengl_snapshot AND TARGET vorn_display_probe)
  add_executable(quillo_map_play ${PROJECT_SOURCE_DIR}/vorn/main.cpp ${PROJECT_SOURCE_DIR}/tests/e2e/map_probe.cpp)
  target_compile_options(quillo_map_play PRIVATE ${VORN_WARNINGS})
  target_include_directories(quillo_map_play PRIVATE ${PROJECT_SOURCE_DIR})
  function(quillo_map_play_link)
    get_property(all_libraries GLOBAL PROPERTY VORN_LIBRARIES)
    vorn_link_whole(quillo_map_play ${all_libraries})
  endfunction()
  cmake_language(DEFER CALL quillo_map_play_link)
  add_test(NAME e2e_map_play
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/map_play.sh
      $<TARGET_FILE:quillo_map_play> $<TARGET_FILE:vorn_opengl_snapshot> $<TARGET_FILE:vorn_display_probe>
      ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/artefacts/map)
  vorn_e2e_test_properties(e2e_map_play 240)
endif()
