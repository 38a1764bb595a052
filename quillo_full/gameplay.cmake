# Playing a level: the game's pointer with its cursor stack, the mouse
# controller that draws, kicks, erases and picks colours, what a finished
# stroke becomes (a body, a pin or a rope), and the gameplay object that owns
# a level's physics task, console and recorder and steps them on a fixed
# clock.
vorn_library(quillo_gameplay
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ballkickbar.cpp
    ${CMAKE_CURRENT_LIST_DIR}/mousecontroller.cpp
    ${CMAKE_CURRENT_LIST_DIR}/mousecursor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/strokefinisher.cpp
  DEPS quillo_gameplaycommands quillo_world quillo_geometry quillo_drawing quillo_options quillo_camera vorn_input vorn_gfx vorn_console vorn_kernel vorn_xml vorn_utils
)

# The cursor, the controller, stroke finishing and the gameplay's pacing, on
# the in-memory graphics back end with a data folder of the test's own and a
# clock the tests set.
vorn_test(quillo_gameplay_test
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/memorysurface.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/mousecursor_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/mousecontroller_test.cpp
  DEPS quillo_gameplay quillo_collisionrules
)
if(TARGET quillo_gameplay_test)
  target_compile_definitions(quillo_gameplay_test PRIVATE
    QUILLO_MOUSE_PATH_FIXTURES="${PROJECT_SOURCE_DIR}/tests/quillo_full/data/mousepaths")
endif()
