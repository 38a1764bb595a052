# Light sprite buttons for the menus, the map and the editor: the buttons
# with their hover texts, their list and the mouse controller that feeds it;
# and the line that tells the player why something was not taken.
vorn_library(quillo_menuwidgets
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/cheapmousecontroller.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cheapwidget.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cheapwidgetlist.cpp
    ${CMAKE_CURRENT_LIST_DIR}/reasontext.cpp
  DEPS quillo_animations quillo_easing quillo_camera quillo_helpers quillo_locales vorn_input vorn_ui vorn_gfx vorn_utils
)

vorn_test(quillo_menuwidgets_test
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/memorysurface.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/cheapwidget_test.cpp
  DEPS quillo_menuwidgets
)
