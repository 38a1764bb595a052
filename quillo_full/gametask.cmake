# The manager's sub-task "Game": plays a level, the island map or a saved
# solution, decides when a level has ended and moves on, answers its own
# console lines and slides the movie bars.
vorn_library(quillo_gametask
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/moviebars.cpp
    ${CMAKE_CURRENT_LIST_DIR}/quillotask.cpp
    ${CMAKE_CURRENT_LIST_DIR}/quillotaskcommands.cpp
  DEPS quillo_gameflow quillo_gameplay quillo_levelmap quillo_tutorials quillo_progress quillo_options quillo_cameraanimation quillo_drawing quillo_helpers vorn_gfx vorn_kernel
)

# The game task with the real gameplay on the tests' own levels and a clock
# in the test's hand.
vorn_test(quillo_gametask_test
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/memorysurface.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/xml/xmltestutils.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/quillotask_test.cpp
  DEPS quillo_gametask quillo_solutions
)

# End to end: the real program plays the first island's first level with the
# real pointer, replays its solution and shows the movie bars; the snapshots
# are kept under artefacts/gametask/ in the build tree.
if(EXISTS ${PROJECT_SOURCE_DIR}/vorn/main.cpp AND TARGET vorn_opengl_snapshot AND TARGET vorn_display_probe)
  add_test(NAME e2e_game_task_play
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/game_task_play.sh
      $<TARGET_FILE:quillo> $<TARGET_FILE:vorn_opengl_snapshot> $<TARGET_FILE:vorn_display_probe>
      ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/artefacts/gametask)
  set_tests_properties(e2e_game_task_play PROPERTIES LABELS e2e TIMEOUT 300)
endif()

# End to end: a new player on the island map plays the first level (its
# tutorial page, a drawn box, the star), comes back to the map with the star
# counted and starts level 1 from its card; snapshots under
# artefacts/gamemap/ in the build tree.
if(EXISTS ${PROJECT_SOURCE_DIR}/vorn/main.cpp AND TARGET vorn_opengl_snapshot AND TARGET vorn_display_probe)
  add_test(NAME e2e_game_map_play
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/game_map_play.sh
      $<TARGET_FILE:quillo> $<TARGET_FILE:vorn_opengl_snapshot> $<TARGET_FILE:vorn_display_probe>
      ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/artefacts/gamemap)
  set_tests_properties(e2e_game_map_play PROPERTIES LABELS e2e TIMEOUT 500)
endif()
