# The window of text buttons that holds the main menu and the pause menus.
vorn_library(quillo_menuwindow
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/mainmenuwidget.cpp
  DEPS quillo_menuwidgets quillo_progress quillo_locales quillo_helpers quillo_camera vorn_ui vorn_utils
)

# The menus built from the shipped sprite files, in HOMEs of the tests' own.
vorn_test(quillo_menuwindow_test WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/memorysurface.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/xml/xmltestutils.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/mainmenuwidget_test.cpp
  DEPS quillo_menuwindow vorn_console
)

# The main menu and each pause menu on a virtual display, their buttons
# hovered and pressed: artefacts/menus/ in the build tree.
quillo_display_test(quillo_menuwindow_display_test
  SOURCES ${PROJECT_SOURCE_DIR}/tests/quillo_full/mainmenuwidget_display_test.cpp
  DEPS quillo_menuwindow
)
if(TARGET quillo_menuwindow_display_test)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/artefacts/menus)
endif()
