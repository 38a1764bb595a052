# The level editor's hands. The stroke painter erases pictures and drawings
# under the pointer (the editor and the island map use it).
vorn_library(quillo_strokepainter
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/strokepainter.cpp
  DEPS quillo_drawing quillo_geometry vorn_gfx vorn_utils
)

vorn_test(quillo_strokepainter_test WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/memorysurface.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/strokepainter_test.cpp
  DEPS quillo_strokepainter
)

# The editor's selection of several objects and its mouse controller.
vorn_library(quillo_editor
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/editormousecontroller.cpp
    ${CMAKE_CURRENT_LIST_DIR}/editorselection.cpp
  DEPS quillo_gameplay quillo_world quillo_strokepainter
)

vorn_test(quillo_editor_test
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/memorysurface.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/xml/xmltestutils.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/editormousecontroller_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/editorselection_test.cpp
  DEPS quillo_editor
)
if(TARGET quillo_editor_test)
  target_compile_definitions(quillo_editor_test PRIVATE QUILLO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()

# The level editor: the level under construction with its toolbars, test
# play with the stop window, the undo history, saving and the upload.
vorn_library(quillo_leveleditor
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/editorgui.cpp
    ${CMAKE_CURRENT_LIST_DIR}/editortoolbars.cpp
    ${CMAKE_CURRENT_LIST_DIR}/leveleditor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/leveleditorstopmenuwindow.cpp
  DEPS quillo_editor quillo_gameflow quillo_sharing quillo_menuwidgets quillo_cameraanimation quillo_locales
    quillo_helpers quillo_options vorn_ui
)

# The editor run from the repository's folder, for the game's own editor
# files, sprites and levels, on the in-memory back end.
vorn_test(quillo_leveleditor_test WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} SHARDS 4
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/memorysurface.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/editorgui_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/leveleditor_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/leveleditorpins_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/filesystem/filecalls.cpp
  DEPS quillo_leveleditor
)

# End to end: the game as it ships, on a virtual display, driven by xdotool
# with the real pointer from the main menu's Level Editor: a box drawn,
# moved with the moving tool and turned with the wheel and the selection's
# handle, the ball dropped off the level, a background stroke drawn and
# erased, each step read back from the level saved with Ctrl+S; the
# snapshots are kept under artefacts/editor/ in the build tree.
if(EXISTS ${PROJECT_SOURCE_DIR}/vorn/main.cpp AND TARGET vorn_opengl_snapshot AND TARGET vorn_display_probe)
  vorn_add_test(NAME e2e_editor_play
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/editor_play.sh
      $<TARGET_FILE:quillo> $<TARGET_FILE:vorn_opengl_snapshot> $<TARGET_FILE:vorn_display_probe>
      ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/artefacts/editor)
  vorn_e2e_test_properties(e2e_editor_play 480)
endif()

# End to end: the game as it ships, on a virtual display, driven by xdotool
# with the real pointer from the main menu's Level Editor: objects dragged
# out of the toolbars, a ramp drawn, the level saved under a typed name,
# test play stopped from the stop window and the picture opened again; the
# snapshots are kept under artefacts/leveleditor/ in the build tree.
if(EXISTS ${PROJECT_SOURCE_DIR}/vorn/main.cpp AND TARGET vorn_opengl_snapshot AND TARGET vorn_display_probe)
  vorn_add_test(NAME e2e_leveleditor_play
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/leveleditor_play.sh
      $<TARGET_FILE:quillo> $<TARGET_FILE:vorn_opengl_snapshot> $<TARGET_FILE:vorn_display_probe>
      ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/artefacts/leveleditor)
  vorn_e2e_test_properties(e2e_leveleditor_play 480)
endif()

# End to end: the game as it ships, on a virtual display, driven by xdotool
# with the real pointer from the main menu's Level Editor: a flat fixed line
# stays where it was drawn through a test run, and a star dragged out of the
# toolbar and undone leaves nothing behind, so the level played with F6 ends
# when the ball takes the star it shows; the snapshots are kept under
# artefacts/editor_undo/ in the build tree.
if(EXISTS ${PROJECT_SOURCE_DIR}/vorn/main.cpp AND TARGET vorn_opengl_snapshot AND TARGET vorn_display_probe)
  vorn_add_test(NAME e2e_editor_undo_play
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/editor_undo_play.sh
      $<TARGET_FILE:quillo> $<TARGET_FILE:vorn_opengl_snapshot> $<TARGET_FILE:vorn_display_probe>
      ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/artefacts/editor_undo)
  vorn_e2e_test_properties(e2e_editor_undo_play 480)
endif()

# End to end: the game as it ships, on a virtual display, driven by xdotool
# with the real pointer from the main menu's Level Editor: clicks on the
# pins icon add nothing and make no step of the history, a star taken out
# of the toolbar in two moves is one step, a drag back to its start is none
# and a drop below the screen one, a star flicked off its icon lands where
# it is let go while T adds nothing, and a second ball moves the one there,
# so the level played with F6 ends when its one ball takes the star; the
# snapshots are kept under artefacts/editor_toolbar/ in the build tree.
if(EXISTS ${PROJECT_SOURCE_DIR}/vorn/main.cpp AND TARGET vorn_opengl_snapshot AND TARGET vorn_display_probe)
  vorn_add_test(NAME e2e_editor_toolbar_play
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/editor_toolbar_play.sh
      $<TARGET_FILE:quillo> $<TARGET_FILE:vorn_opengl_snapshot> $<TARGET_FILE:vorn_display_probe>
      ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/artefacts/editor_toolbar)
  vorn_e2e_test_properties(e2e_editor_toolbar_play 480)
endif()

# End to end: the game as it ships, on a virtual display, driven by xdotool
# from the main menu's Level Editor: a name typed into the save dialog as
# soon as Ctrl+S asks for it, while the pause menu still slides in, is the
# name the level is saved as, and none of its letters reaches the editor
# under the dialog; the snapshots are kept under artefacts/editor_save_name/
# in the build tree.
if(EXISTS ${PROJECT_SOURCE_DIR}/vorn/main.cpp AND TARGET vorn_opengl_snapshot AND TARGET vorn_display_probe)
  vorn_add_test(NAME e2e_editor_save_name_play
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/editor_save_name_play.sh
      $<TARGET_FILE:quillo> $<TARGET_FILE:vorn_opengl_snapshot> $<TARGET_FILE:vorn_display_probe>
      ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/artefacts/editor_save_name)
  vorn_e2e_test_properties(e2e_editor_save_name_play 480)
endif()

# End to end: the game as it ships, on a virtual display, driven by xdotool
# with the real pointer: T pressed with the main menu's Level Editor click,
# then O and T at two other places while the screen still fades, put a
# star, the ball and a star each where its key was pressed once the editor
# is there (read back from the level saved with Ctrl+S and seen in the
# picture); O while a star is carried out of the toolbar,
# and Ctrl+Z and B during a test run, are refused with a note at the top of
# the screen; the snapshots are kept under artefacts/editor_opening_keys/
# in the build tree.
if(EXISTS ${PROJECT_SOURCE_DIR}/vorn/main.cpp AND TARGET vorn_opengl_snapshot AND TARGET vorn_display_probe)
  vorn_add_test(NAME e2e_editor_opening_keys_play
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/editor_opening_keys_play.sh
      $<TARGET_FILE:quillo> $<TARGET_FILE:vorn_opengl_snapshot> $<TARGET_FILE:vorn_display_probe>
      ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/artefacts/editor_opening_keys)
  vorn_e2e_test_properties(e2e_editor_opening_keys_play 480)
endif()

# End to end: the game as it ships, on a virtual display with a German
# keyboard layout, driven by xdotool with the real pointer from the main
# menu's Level Editor: nothing of the hidden advanced toolbar shows, the
# background eraser leaves the level's own hill whole (also after a test
# run), the save dialog shows the system pointer and says why it refuses a
# name; the snapshots are kept under artefacts/editordetails/ in the build
# tree.
if(EXISTS ${PROJECT_SOURCE_DIR}/vorn/main.cpp AND TARGET vorn_opengl_snapshot AND TARGET vorn_display_probe)
  vorn_add_test(NAME e2e_editor_details_play
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/editor_details_play.sh
      $<TARGET_FILE:quillo> $<TARGET_FILE:vorn_opengl_snapshot> $<TARGET_FILE:vorn_display_probe>
      ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/artefacts/editordetails)
  vorn_e2e_test_properties(e2e_editor_details_play 480)
endif()

# End to end: the game as it ships, on a virtual display, driven by xdotool
# with the real pointer from the main menu's Level Editor: a wall pin on the
# ball goes with it when O puts it elsewhere and when the moving tool drags
# it (Ctrl+Z puts both back), the test run hangs the ball on it, and the
# level saved and opened again holds it there; a pin on a drawn box goes
# with the box and is deleted with it, and a pin between the ball and a box
# stays with the box; the snapshots are kept under artefacts/editor_pins/
# in the build tree.
if(EXISTS ${PROJECT_SOURCE_DIR}/vorn/main.cpp AND TARGET vorn_opengl_snapshot AND TARGET vorn_display_probe)
  vorn_add_test(NAME e2e_editor_pins_play
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/editor_pins_play.sh
      $<TARGET_FILE:quillo> $<TARGET_FILE:vorn_opengl_snapshot> $<TARGET_FILE:vorn_display_probe>
      ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/artefacts/editor_pins)
  vorn_e2e_test_properties(e2e_editor_pins_play 480)
endif()

# End to end: the game as it ships, on a virtual display, driven by xdotool
# with the real pointer from the main menu's Level Editor: a level made
# without a ball (a star, a ramp undone and redone, a test run, a save)
# leaves no error line in the log, while the game that F6 hands it to says
# that it lacks its ball; the snapshots are kept under
# artefacts/editor_without_ball/ in the build tree.
if(EXISTS ${PROJECT_SOURCE_DIR}/vorn/main.cpp AND TARGET vorn_opengl_snapshot AND TARGET vorn_display_probe)
  vorn_add_test(NAME e2e_editor_without_ball_play
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/editor_without_ball_play.sh
      $<TARGET_FILE:quillo> $<TARGET_FILE:vorn_opengl_snapshot> $<TARGET_FILE:vorn_display_probe>
      ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/artefacts/editor_without_ball)
  vorn_e2e_test_properties(e2e_editor_without_ball_play 480)
endif()

# End to end: the game as it ships, on a virtual display, driven by xdotool
# with the real pointer from the main menu's Level Editor: every icon of
# both toolbars dragged into an empty level and into one with a pinned ball
# lands whole where it is let go (the ball with its pin, the rocket with its
# body, pin and arrow), as the level saved with Ctrl+S, a test run and the
# game show, and Ctrl+Z and Ctrl+Y take back and bring again all of it; the
# snapshots are kept under artefacts/editor_toolbar_drops/ in the build
# tree.
if(EXISTS ${PROJECT_SOURCE_DIR}/vorn/main.cpp AND TARGET vorn_opengl_snapshot AND TARGET vorn_display_probe)
  vorn_add_test(NAME e2e_editor_toolbar_drops_play
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/editor_toolbar_drops_play.sh
      $<TARGET_FILE:quillo> $<TARGET_FILE:vorn_opengl_snapshot> $<TARGET_FILE:vorn_display_probe>
      ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/artefacts/editor_toolbar_drops)
  vorn_e2e_test_properties(e2e_editor_toolbar_drops_play 480)
endif()
