# The level editor as the player meets it: the sub-task "Editor" (task type
# "editor") with its console lines, commands and pause menu, and the
# maintenance task "utils_updatelevels" that rewrites the installed levels
# in the current format.
vorn_library(quillo_editortask
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/editorcommands.cpp
    ${CMAKE_CURRENT_LIST_DIR}/leveleditortask.cpp
    ${CMAKE_CURRENT_LIST_DIR}/updatelevelstask.cpp
  DEPS quillo_leveleditor quillo_editormenu quillo_gameflow quillo_sharing quillo_options vorn_console vorn_kernel
)

# The task on the editor of the repository's data, on the in-memory back
# end; the level update on folders of the tests' own.
vorn_test(quillo_editortask_test WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} SHARDS 4
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/memorysurface.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/xml/xmltestutils.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/leveleditortask_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/updatelevelstask_test.cpp
  DEPS quillo_editortask
)

# End to end: the game as it ships, started from its own start script; a
# level is built in the editor with the real pointer and keys, saved through
# the in-game dialog, and after a new start opened from the load dialog and
# played to its star; the snapshots are kept under artefacts/editortask/ in
# the build tree.
if(EXISTS ${PROJECT_SOURCE_DIR}/vorn/main.cpp AND TARGET vorn_opengl_snapshot AND TARGET vorn_display_probe)
  vorn_add_test(NAME e2e_editor_task_play
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/editor_task_play.sh
      $<TARGET_FILE:quillo> $<TARGET_FILE:vorn_opengl_snapshot> $<TARGET_FILE:vorn_display_probe>
      ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/artefacts/editortask)
  vorn_e2e_test_properties(e2e_editor_task_play 900)
  # One Escape answers the top box only: the offline box that Upload Level
  # shows over the pause menu, and the options box, each go alone and leave
  # the menu; snapshots under artefacts/oneescape/ in the build tree.
  vorn_add_test(NAME e2e_one_escape_play
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/one_escape_play.sh
      $<TARGET_FILE:quillo> $<TARGET_FILE:vorn_opengl_snapshot> $<TARGET_FILE:vorn_display_probe>
      ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/artefacts/oneescape)
  vorn_e2e_test_properties(e2e_one_escape_play 600)
endif()
