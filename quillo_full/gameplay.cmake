# Playing a level: the game's pointer with its cursor stack, the mouse
# controller that draws, kicks, erases and picks colours, what a finished
# stroke becomes (a body, a pin or a rope), and the gameplay object that owns
# a level's physics task, console and recorder and steps them on a fixed
# clock.
vorn_library(quillo_gameplay
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ballkickbar.cpp
    ${CMAKE_CURRENT_LIST_DIR}/gameplay.cpp
    ${CMAKE_CURRENT_LIST_DIR}/gameplayconsole.cpp
    ${CMAKE_CURRENT_LIST_DIR}/mousecontroller.cpp
    ${CMAKE_CURRENT_LIST_DIR}/mousecursor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/strokefinisher.cpp
  DEPS quillo_gameplaycommands quillo_world quillo_sharing quillo_geometry quillo_drawing quillo_options quillo_camera vorn_input vorn_gfx vorn_console vorn_kernel vorn_xml vorn_utils
)

# The cursor, the controller, stroke finishing and the gameplay's pacing, on
# the in-memory graphics back end with a data folder of the test's own and a
# clock the tests set.
vorn_test(quillo_gameplay_test
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/memorysurface.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/mousecursor_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/mousecontroller_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/gameplay_test.cpp
  DEPS quillo_gameplay quillo_collisionrules
)
if(TARGET quillo_gameplay_test)
  target_compile_definitions(quillo_gameplay_test PRIVATE
    QUILLO_MOUSE_PATH_FIXTURES="${PROJECT_SOURCE_DIR}/tests/quillo_full/data/mousepaths")
endif()

# A frame of a running level with 0 and 30 drawn bodies, against the window
# drawing only the level's paper (needs a display; run from the repository's
# root).
vorn_benchmark(quillo_gameplay_benchmark
  SOURCES ${PROJECT_SOURCE_DIR}/benchmarks/quillo_full/gameplay_frame_benchmark.cpp
  DEPS quillo_gameplay vorn_sdl
)

# The floor for the level frame: the quads of the benchmark's last frame
# drawn with bare SDL and OpenGL. `cmake --build . --target
# quillo_level_frame_compare` runs both in turns on one virtual display.
if(VORN_BENCHMARKS AND TARGET quillo_gameplay_benchmark AND TARGET vorn_display_probe)
  vorn_pkg_config(SDL sdl)
  vorn_pkg_config(GL gl)
  add_executable(quillo_level_frame_floor ${PROJECT_SOURCE_DIR}/benchmarks/quillo_full/level_frame_floor.cpp)
  target_compile_options(quillo_level_frame_floor PRIVATE ${VORN_WARNINGS})
  target_include_directories(quillo_level_frame_floor PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(quillo_level_frame_floor PRIVATE benchmark::benchmark PkgConfig::SDL PkgConfig::GL)
  add_custom_target(quillo_level_frame_compare
    COMMAND bash ${PROJECT_SOURCE_DIR}/benchmarks/quillo_full/level_frame_compare.sh
            $<TARGET_FILE:quillo_gameplay_benchmark> $<TARGET_FILE:quillo_level_frame_floor> $<TARGET_FILE:vorn_display_probe>
    DEPENDS quillo_gameplay_benchmark quillo_level_frame_floor vorn_display_probe
    USES_TERMINAL
    COMMENT "Timing the first level's frame with drawn bodies against its floor")
endif()

# The benchmark's baseline beside the game task (quillo_game_task_frame): a
# copy of the program whose one task owns a gameplay object and nothing else.
# The copy links every library, the last of which are known only once every
# concern is read.
if(VORN_BENCHMARKS AND EXISTS ${PROJECT_SOURCE_DIR}/vorn/main.cpp)
  add_executable(quillo_gameplay_alone ${PROJECT_SOURCE_DIR}/vorn/main.cpp ${PROJECT_SOURCE_DIR}/benchmarks/quillo_full/gameplay_alone.cpp)
  target_compile_options(quillo_gameplay_alone PRIVATE ${VORN_WARNINGS})
  target_include_directories(quillo_gameplay_alone PRIVATE ${PROJECT_SOURCE_DIR})
  function(quillo_gameplay_alone_link)
    get_property(all_libraries GLOBAL PROPERTY VORN_LIBRARIES)
    vorn_link_whole(quillo_gameplay_alone ${all_libraries})
  endfunction()
  cmake_language(DEFER CALL quillo_gameplay_alone_link)
endif()
