# The level editor's pause menu with its faders, and the file dialogs that
# ask the player for a level to load or a name to save under: drawn inside
# the game window, so that they also work in fullscreen.
vorn_library(quillo_editormenu
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/editormenu.cpp
    ${CMAKE_CURRENT_LIST_DIR}/filedialogs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ingamefiledialogs.cpp
  DEPS quillo_menuwindow quillo_menuwidgets quillo_gameplay quillo_drawing quillo_options quillo_locales vorn_ui vorn_utils
)

vorn_test(quillo_editormenu_test WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/memorysurface.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/xml/xmltestutils.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/editormenu_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/filedialogs_test.cpp
  DEPS quillo_editormenu vorn_console
)

# The menu and each dialog on a virtual display: artefacts/editormenu/ in
# the build tree.
quillo_display_test(quillo_editormenu_display_test
  SOURCES ${PROJECT_SOURCE_DIR}/tests/quillo_full/editormenu_display_test.cpp
  DEPS quillo_editormenu
)
if(TARGET quillo_editormenu_display_test)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/artefacts/editormenu)
endif()
