# The manager's sub-task "Game": plays a level, the island map or a saved
# solution, decides when a level has ended and moves on, answers its own
# console lines and slides the movie bars.
vorn_library(quillo_gametask
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/gamemenu.cpp
    ${CMAKE_CURRENT_LIST_DIR}/moviebars.cpp
    ${CMAKE_CURRENT_LIST_DIR}/onscreenbuttons.cpp
    ${CMAKE_CURRENT_LIST_DIR}/quillotask.cpp
    ${CMAKE_CURRENT_LIST_DIR}/quillotaskcommands.cpp
  DEPS quillo_menuwindow vorn_ui quillo_gameflow quillo_gameplay quillo_levelmap quillo_tutorials quillo_progress quillo_options quillo_cameraanimation quillo_drawing quillo_helpers vorn_gfx vorn_kernel
)

# The game task with the real gameplay on the tests' own levels and a clock
# in the test's hand; it reads the keys of the repository's start script.
vorn_test(quillo_gametask_test WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/memorysurface.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/xml/xmltestutils.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/quillotask_test.cpp
  DEPS quillo_gametask quillo_solutions
)

# The in-game menu and the on-screen tabs over the tests' own level, with
# the repository's menu pictures and a clock in the test's hand, and the
# options and the credits over the menu.
vorn_test(quillo_gamemenu_test WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/memorysurface.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/xml/xmltestutils.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/gamemenu_test.cpp
  DEPS quillo_gametask quillo_solutions quillo_popupinputboxes quillo_slideshow vorn_console
)

# The layout of the menus and boxes a player reads, from the widgets'
# rectangles and the repository's pictures.
vorn_test(quillo_screenlayout_test WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/memorysurface.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/xml/xmltestutils.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/screenlayout_test.cpp
  DEPS quillo_gametask quillo_editormenu quillo_popupinputboxes quillo_solutions vorn_console
)

# A frame of a level with the in-game menu closed against one with it open
# over the paused level (needs a display; run from the repository's root).
vorn_benchmark(quillo_gamemenu_benchmark
  SOURCES ${PROJECT_SOURCE_DIR}/benchmarks/quillo_full/gamemenu_benchmark.cpp
  DEPS quillo_gametask vorn_sdl
)

# An end-to-end test of the real program, played with xdotool by
# tests/e2e/<script>.sh, with its snapshots kept under artefacts/<folder>/ in
# the build tree; the caps are for crowded machines.
function(quillo_play_test script folder seconds)
  if(EXISTS ${PROJECT_SOURCE_DIR}/vorn/main.cpp AND TARGET vorn_opengl_snapshot AND TARGET vorn_display_probe)
    vorn_add_test(NAME e2e_${script}
      COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/${script}.sh
        $<TARGET_FILE:quillo> $<TARGET_FILE:vorn_opengl_snapshot> $<TARGET_FILE:vorn_display_probe>
        ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/artefacts/${folder})
    vorn_e2e_test_properties(e2e_${script} ${seconds})
  endif()
endfunction()

# End to end: the game as it ships, the first island's first level from the
# main menu's Load Level strip, played with the real pointer; a level of the
# test's own shows the movie bars, and the level's dropped solution replays
# and ends in the main menu; the snapshots are kept under
# artefacts/gametask/ in the build tree.
quillo_play_test(game_task_play gametask 300)

# End to end: the game as it ships, a new player's New Game plays the first
# level (its tutorial page, a drawn box, the star), the map follows with the
# star counted and level 1 starts from its card; the main menu's Continue
# opens the map at level 1, whose box plays it; snapshots under
# artefacts/gamemap/ in the build tree.
quillo_play_test(game_map_play gamemap 1200)

# End to end: the real program opens the in-game menu over the first level
# with Escape and with the menu tab, restarts, quits to the main menu, and
# ends a replay with the stop tab; the snapshots are kept under
# artefacts/gamemenu/ in the build tree.
if(EXISTS ${PROJECT_SOURCE_DIR}/vorn/main.cpp AND TARGET vorn_opengl_snapshot AND TARGET vorn_display_probe
    AND TARGET vorn_audio_mixer_trace)
  vorn_add_test(NAME e2e_game_menu_play
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/game_menu_play.sh
      $<TARGET_FILE:quillo> $<TARGET_FILE:vorn_opengl_snapshot> $<TARGET_FILE:vorn_audio_mixer_trace>
      $<TARGET_FILE:vorn_display_probe> ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/artefacts/gamemenu)
  vorn_e2e_test_properties(e2e_game_menu_play 600)
endif()

# The sea view and the second island's lock in the game as it ships, from the
# main menu's Continue: the harbour, the locked island's message, the level
# that earns the eighth star and the lock opening after it, the boat to the
# second island and its first level ended from the in-game menu, with no
# error line in the log; snapshots under artefacts/gamesea/ in the build
# tree.
quillo_play_test(game_sea_play gamesea 1800)

# A level's solutions window in the game as it ships, from the main menu's
# Continue: a finished level saves its solution, the map opens the window,
# which sorts, marks a solution awesome and replays it; snapshots under
# artefacts/solutions/ in the build tree.
quillo_play_test(solutions_play solutions 1800)

# A saved solution cut off inside its actions, dropped on the main menu of
# the real program: no level loads, the box for files the game cannot open
# comes; snapshots under artefacts/solutionscut/ in the build tree.
quillo_play_test(solutions_cut_play solutionscut 600)

# The player's scribble on the island map in the real program (its own start
# script): drawn, half rubbed out with the right button, and still there
# after Quit and a new start, and a drawing file cut off at a later start
# keeps the scribble and lies beside; snapshots under artefacts/mapscribble/
# in the build tree.
quillo_play_test(map_scribble_play mapscribble 1500)

# A stroke cut short by the in-game menu in the real program (the shipped
# start script): it ends where Escape opened the menu, and the pointer moved
# after the menu closes draws nothing; snapshots under artefacts/gesturepause/
# in the build tree.
quillo_play_test(gesture_pause_play gesturepause 900)

# The first island's map in the game as it ships, from the main menu's
# Continue: its first-visit hint, the view scrolled at its edges, the ball
# rolled along a route, no route past a level not done, and a level next to
# a done one played from its box; snapshots under artefacts/map/ in the build
# tree.
quillo_play_test(map_play map 600)

# A level of the test's own in the game as it ships, opened from the main
# menu by a key the test adds: a box, a circle, a pinned plank and a rope
# drawn by hand, and a click that kicks the ball into the star; snapshots
# under artefacts/gameplay/ in the build tree.
quillo_play_test(gameplay_play gameplay 480)

# Shipped levels played by hand at a person's pace in the game as it ships,
# each opened from the main menu's Load Level strip; the snapshots of each at
# its start and end are kept under artefacts/levels/played/ in the build tree.
quillo_play_test(levels_play levels/played 480)

# The map's editing mode in the real program (the shipped start script with a
# line that switches it on): a level dragged with the right button, two
# levels joined, and the edited map data written beside the map's file, with
# no error line in the log; snapshots under artefacts/mapediting/ in the
# build tree.
quillo_play_test(map_editing_play mapediting 900)

# A player's progress file cut off by a crash, in the real program from the
# shipped start script: read up to the cut, kept beside, the levels and stars
# still there at the next start; a save onto a full disk is told in a message
# box; snapshots under artefacts/progress/ in the build tree.
quillo_play_test(progress_play progress 900)

# A player whose progress and settings could not be read, in the real
# program from the shipped start script: one message box names both files
# under the names they are kept as, they lie beside the new ones as they
# were, and the next start reads its files without a box; snapshots under
# artefacts/keptaside/ in the build tree.
quillo_play_test(kept_aside_play keptaside 600)

# Names with letters past ASCII in the real program from the shipped start
# script, on a German keyboard layout: the box of files kept aside names a
# data folder "~/Jürgen Müller/ß ö ä" with its letters, and a level saved in
# the editor under a name with such letters is listed by the load dialog
# and titled by the question before saving over it with them, each wider
# than the same name without them by the letters' widths; snapshots under
# artefacts/letters/ in the build tree.
quillo_play_test(letters_play letters 900)

# A player whose good progress, solutions and settings could not be opened
# at the start (a preloaded library fails the first open of each), in the
# real program from the shipped start script: one box says that the game
# leaves them as they are, its saves of the run write none of them, and the
# next start reads them whole; snapshots under artefacts/notopened/ in the
# build tree.
if(VORN_TESTS AND EXISTS ${PROJECT_SOURCE_DIR}/vorn/main.cpp)
  vorn_preload_library(vorn_open_failure SOURCES ${PROJECT_SOURCE_DIR}/tests/e2e/open_failure_preload.cpp)
endif()
if(EXISTS ${PROJECT_SOURCE_DIR}/vorn/main.cpp AND TARGET vorn_opengl_snapshot AND TARGET vorn_display_probe
    AND TARGET vorn_open_failure)
  vorn_add_test(NAME e2e_files_not_opened_play
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/files_not_opened_play.sh
      $<TARGET_FILE:quillo> $<TARGET_FILE:vorn_opengl_snapshot> $<TARGET_FILE:vorn_display_probe>
      ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/artefacts/notopened $<TARGET_FILE:vorn_open_failure>)
  vorn_e2e_test_properties(e2e_files_not_opened_play 600)
endif()

# The end of the real program with the in-game menu open over the map after
# the window lost its focus: the game's end still runs and saves; snapshots
# under artefacts/quitorder/ in the build tree.
quillo_play_test(quit_order_play quitorder 900)

# Two copies of the shipped game for one player: a second start while the
# first runs shows its box and ends, and touches nothing of the first copy's
# files; the first copy's progress and store are whole after both ended;
# snapshots under artefacts/secondcopy/ in the build tree.
quillo_play_test(second_copy_play secondcopy 900)

# Saves of the shipped game that fail: the player id file blocked by a
# folder and a level named longer than a file name may be; each box names
# the kind of file and the log the path and the system's reason; snapshots
# under artefacts/notsaved/ in the build tree.
quillo_play_test(not_saved_play notsaved 600)

# A start as another user left running.lock and log.txt that the player may
# not write: the player's copy locks anew, logs to the standard error and
# says so in a box, and a second copy beside it still shows its own box;
# snapshots under artefacts/anotheruser/ in the build tree.
quillo_play_test(another_users_files_play anotheruser 600)

# The player's start after an earlier version's start as root with the
# player's home keeps the folders it left aside and makes them anew;
# snapshots under artefacts/anotherusersfolders/ in the build tree.
quillo_play_test(another_users_folders_play anotherusersfolders 600)

# The player's start after one cut off while it copied another user's
# folders, the player's own files in the new folders since: nothing of the
# player's is written over or removed, and a folder of the player's own
# under a cut copy's name stays as it is; snapshots under
# artefacts/anotheruserscutcopy/ in the build tree.
quillo_play_test(another_users_cut_copy_play anotheruserscutcopy 600)

# A start as root with the player's home uses nothing of the player's
# folders: its box says whose they are and what to do, and not one entry
# below the home changes; snapshots under artefacts/anotheruserhome/ in the
# build tree.
quillo_play_test(another_users_home_play anotheruserhome 300)

# Starts whose folders another user may change by an access list entry, or
# as a user whose primary group is the folder's, use nothing of them: the
# box says so and not one entry below the home changes; snapshots under
# artefacts/anotheruserway/ in the build tree.
quillo_play_test(another_users_way_play anotheruserway 300)

# The start's clean-up of the temporary folder goes through no link, the
# player's own nor another user's, and takes only the game's own files;
# logs under artefacts/templink/ in the build tree.
quillo_play_test(temp_link_play templink 300)

# A new player's first start whose per-user folder may not be written (its
# data/ may), from the shipped start script: Please note comes first, the
# New account box of the welcome page after it; either Skip or Escape ends
# the welcome page however Please note was closed, and every frame until
# the logo shows under the box of the player id holds neither the page nor
# the main menu; snapshots and frames under artefacts/firststartboxes/ in
# the build tree.
quillo_play_test(first_start_boxes_play firststartboxes 900)
