# The manager's sub-task "Menu": the welcome offer, the logo, the main menu
# over its animated scene, and the load-level menu.
vorn_library(quillo_mainmenu
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/loadlevelwidget.cpp
    ${CMAKE_CURRENT_LIST_DIR}/mainmenuanimation.cpp
    ${CMAKE_CURRENT_LIST_DIR}/quillomainmenutask.cpp
  DEPS quillo_gameflow quillo_menuwindow quillo_menuwidgets quillo_animations quillo_easing quillo_drawing
    quillo_helpers quillo_solutionstore quillo_progress quillo_online quillo_options quillo_cameraanimation quillo_camera
    vorn_ui vorn_gfx vorn_kernel
)

# The menu task, the load-level menu and the scene with the global and
# application clocks in the test's hand.
vorn_test(quillo_mainmenu_test
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/memorysurface.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/xml/xmltestutils.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/quillomainmenutask_test.cpp
  DEPS quillo_mainmenu vorn_console
)
if(TARGET quillo_mainmenu_test)
  target_compile_definitions(quillo_mainmenu_test PRIVATE QUILLO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()


# End to end: the real program with the repository's start script, a new
# player's first start and the second; snapshots under artefacts/mainmenu/.
if(EXISTS ${PROJECT_SOURCE_DIR}/vorn/main.cpp AND TARGET vorn_opengl_snapshot AND TARGET vorn_display_probe)
  vorn_add_test(NAME e2e_main_menu_play
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/main_menu_play.sh
      $<TARGET_FILE:quillo> $<TARGET_FILE:vorn_opengl_snapshot> $<TARGET_FILE:vorn_display_probe>
      ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/artefacts/mainmenu)
  vorn_e2e_test_properties(e2e_main_menu_play 1200)
  # The menu under the pointer: a click on the logo and one on Quit by a
  # pointer resting since before the start, then Options -> 800 x 600 ->
  # Close and a click on Quit where the smaller window shows it.
  vorn_add_test(NAME e2e_menu_pointer_play
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/menu_pointer_play.sh
      $<TARGET_FILE:quillo> $<TARGET_FILE:vorn_opengl_snapshot> $<TARGET_FILE:vorn_display_probe>
      ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/artefacts/menu_pointer)
  vorn_e2e_test_properties(e2e_menu_pointer_play 300)
  # New Game with progress to lose asks first: the box's keeping button,
  # Escape, Return and a bound start line asking again keep the progress, as
  # does the bound line pressed again while its question waits behind the
  # options; its start button forgets it; without progress it starts at
  # once.
  vorn_add_test(NAME e2e_new_game_play
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/new_game_play.sh
      $<TARGET_FILE:quillo> $<TARGET_FILE:vorn_opengl_snapshot> $<TARGET_FILE:vorn_display_probe>
      ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/artefacts/new_game)
  vorn_e2e_test_properties(e2e_new_game_play 600)
  # The tour of every control a player reaches, in two parts run side by
  # side: the menus, boxes, a level and the map; the level editor.
  foreach(part menus editor)
    vorn_add_test(NAME e2e_tour_${part}
      COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/tour_play.sh
        $<TARGET_FILE:quillo> $<TARGET_FILE:vorn_opengl_snapshot> $<TARGET_FILE:vorn_display_probe>
        ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/artefacts/tour_${part} ${part})
    vorn_e2e_test_properties(e2e_tour_${part} 1200)
  endforeach()
endif()

# The main menu scene's cost under software OpenGL beside the idle window;
# `cmake --build . --target quillo_main_menu_scene` prints both. The program
# target is made after the concerns: ask for its source, as the tests do.
if(VORN_BENCHMARKS AND EXISTS ${PROJECT_SOURCE_DIR}/vorn/main.cpp AND TARGET vorn_display_probe)
  add_custom_target(quillo_main_menu_scene
    COMMAND bash ${PROJECT_SOURCE_DIR}/benchmarks/quillo_full/main_menu_scene.sh
            $<TARGET_FILE:quillo> $<TARGET_FILE:vorn_display_probe> 10
    DEPENDS quillo vorn_display_probe
    USES_TERMINAL
    COMMENT "Measuring the main menu scene against the idle window")
endif()

# The game's peak memory from its start to the main menu beside a program of
# bare SDL and OpenGL opening the same window; `cmake --build . --target
# quillo_startup_memory_compare` runs both in turns on one virtual display.
if(VORN_BENCHMARKS AND EXISTS ${PROJECT_SOURCE_DIR}/vorn/main.cpp AND TARGET vorn_display_probe)
  vorn_pkg_config(SDL sdl)
  vorn_pkg_config(GL gl)
  vorn_pkg_config(X11 x11)
  add_executable(quillo_startup_memory_floor ${PROJECT_SOURCE_DIR}/benchmarks/quillo_full/startup_memory_floor.cpp)
  target_compile_options(quillo_startup_memory_floor PRIVATE ${VORN_WARNINGS})
  target_include_directories(quillo_startup_memory_floor PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(quillo_startup_memory_floor PRIVATE PkgConfig::SDL PkgConfig::GL)
  # NO_PICTURES=<this library> leaves the pictures' driver copies out of the
  # game's figure (startup_memory_compare.sh).
  vorn_preload_library(quillo_no_pictures
    SOURCES ${PROJECT_SOURCE_DIR}/benchmarks/quillo_full/no_pictures_preload.cpp
    LIBS PkgConfig::GL PkgConfig::X11)
  add_custom_target(quillo_startup_memory_compare
    COMMAND bash ${PROJECT_SOURCE_DIR}/benchmarks/quillo_full/startup_memory_compare.sh
            $<TARGET_FILE:quillo> $<TARGET_FILE:quillo_startup_memory_floor> $<TARGET_FILE:vorn_display_probe>
    DEPENDS quillo quillo_startup_memory_floor vorn_display_probe
    USES_TERMINAL
    COMMENT "Measuring the game's start-up memory against a bare SDL and OpenGL start")
endif()
