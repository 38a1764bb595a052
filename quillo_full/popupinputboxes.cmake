# The pop-up boxes with inputs: login (it remembers the account), account
# registration, upload and options, on the shared box of popupboxes.cmake,
# with the one place where they reach the level-sharing service. Each
# registers its pop-up kind with the handler.
vorn_library(quillo_popupinputboxes
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/accountrequests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/loginbox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/registerbox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/uploadbox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/optionsbox.cpp
  DEPS quillo_popupboxes quillo_gameflow quillo_online quillo_options quillo_locales quillo_helpers vorn_ui vorn_kernel
)

vorn_test(quillo_popupinputboxes_test WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/memorysurface.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/xml/xmltestutils.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/popupinputboxes_test.cpp
  DEPS quillo_popupinputboxes
)

# The boxes as the player sees them once they have slid in:
# artefacts/popups/*.png in the build tree. The small boxes are linked whole
# too, so that every kind of box is there to be opened.
quillo_display_test(quillo_popupinputboxes_display_test
  SOURCES ${PROJECT_SOURCE_DIR}/tests/quillo_full/popupinputboxes_display_test.cpp
  DEPS quillo_popupinputboxes quillo_popupboxes vorn_gfx_text
)
if(TARGET quillo_popupinputboxes_display_test)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/artefacts/popups)
endif()

# Every text of the locale that a box or a hover text shows, laid out with
# the shipped fonts as the game lays it out: inside its frame and above the
# buttons.
quillo_display_test(quillo_boxtexts_display_test
  SOURCES ${PROJECT_SOURCE_DIR}/tests/quillo_full/boxtexts_display_test.cpp
  DEPS quillo_popupinputboxes quillo_popupboxes quillo_menuwidgets vorn_gfx_text
)

# End to end: the real program on a virtual display, driven by xdotool; the
# snapshots are kept under artefacts/inputboxes/ in the build tree.
if(EXISTS ${PROJECT_SOURCE_DIR}/vorn/main.cpp AND TARGET vorn_opengl_snapshot AND TARGET vorn_display_probe
    AND TARGET vorn_audio_mixer_trace)
  vorn_add_test(NAME e2e_input_boxes
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/input_boxes.sh
      $<TARGET_FILE:quillo> $<TARGET_FILE:vorn_opengl_snapshot> $<TARGET_FILE:vorn_audio_mixer_trace>
      $<TARGET_FILE:vorn_display_probe> ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/artefacts/inputboxes)
  vorn_e2e_test_properties(e2e_input_boxes 1200)
endif()
