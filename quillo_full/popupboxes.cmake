# The pop-up boxes: the shape they share (a sliding window that is a widget
# on the desktop), the message box with the time-played message, and the
# connecting box. Each registers its pop-up kinds with the handler.
vorn_library(quillo_popupboxes
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/popupbox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/messagebox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/connectingtobox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/offlinebox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/newstarbox.cpp
  DEPS quillo_gameflow quillo_locales quillo_helpers quillo_options quillo_sharing quillo_solutionstore vorn_ui
)

vorn_test(quillo_popupboxes_test WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/memorysurface.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/popupboxes_test.cpp
  DEPS quillo_popupboxes
)

# The message and connecting boxes as the player sees them once they have
# slid in: artefacts/popups/*.png in the build tree.
quillo_display_test(quillo_popupboxes_display_test
  SOURCES ${PROJECT_SOURCE_DIR}/tests/quillo_full/popupboxes_display_test.cpp
  DEPS quillo_popupboxes quillo_slideshow vorn_gfx_text
)
if(TARGET quillo_popupboxes_display_test)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/artefacts/popups)
endif()

# The boxes and the slide show in the real program under a virtual display,
# driven by xdotool; the pictures are kept under artefacts/popupboxes/.
if(EXISTS ${PROJECT_SOURCE_DIR}/vorn/main.cpp AND TARGET vorn_opengl_snapshot AND TARGET vorn_display_probe)
  vorn_add_test(NAME e2e_popup_boxes
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/popup_boxes.sh
      $<TARGET_FILE:quillo> $<TARGET_FILE:vorn_opengl_snapshot> $<TARGET_FILE:vorn_display_probe>
      ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/artefacts/popupboxes)
  vorn_e2e_test_properties(e2e_popup_boxes 600)
  # The options box's check boxes under clicks on and beside them.
  vorn_add_test(NAME e2e_options_checkboxes_play
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/options_checkboxes_play.sh
      $<TARGET_FILE:quillo> $<TARGET_FILE:vorn_opengl_snapshot> $<TARGET_FILE:vorn_display_probe>
      ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/artefacts/options_checkboxes)
  vorn_e2e_test_properties(e2e_options_checkboxes_play 300)
endif()
