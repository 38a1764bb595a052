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
vorn_test(quillo_editortask_test WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/memorysurface.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/xml/xmltestutils.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/leveleditortask_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/updatelevelstask_test.cpp
  DEPS quillo_editortask
)
