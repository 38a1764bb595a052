# The script commands through which levels, buttons and the game act on a
# running level (camera, background, cursor, physics, particles, timed
# lines, recordings), and the seams to the mouse controller, the cursor
# and the solution recorder that they reach.
vorn_library(quillo_gameplaycommands
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/eventcommands.cpp
    ${CMAKE_CURRENT_LIST_DIR}/gameplaycommand.cpp
    ${CMAKE_CURRENT_LIST_DIR}/gameplaycommandset.cpp
    ${CMAKE_CURRENT_LIST_DIR}/mousecursorstack.cpp
    ${CMAKE_CURRENT_LIST_DIR}/particlecommands.cpp
    ${CMAKE_CURRENT_LIST_DIR}/physicscommands.cpp
    ${CMAKE_CURRENT_LIST_DIR}/playback.cpp
    ${CMAKE_CURRENT_LIST_DIR}/recordingcommands.cpp
    ${CMAKE_CURRENT_LIST_DIR}/scenecommands.cpp
  DEPS quillo_world quillo_scripts quillo_effects quillo_cameraanimation quillo_drawing quillo_geometry quillo_options vorn_console vorn_kernel vorn_xml
)

# The command table through a console owned as the gameplay object will own
# it, on the in-memory graphics back end with a data folder of its own.
vorn_test(quillo_gameplaycommands_test
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/memorysurface.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/gameplaycommands_test.cpp
  DEPS quillo_gameplaycommands quillo_collisionrules
)
