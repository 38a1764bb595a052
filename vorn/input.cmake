# Keyboard and mouse: key names, the keyboard with its key bindings and the
# "keyboard" task, the mouse with its mouseables and the "mouse" task, and the
# recording and playback of mouse input.
if(NOT TARGET vorn_kernel OR NOT TARGET vorn_gfx OR NOT TARGET vorn_utils)
  return()
endif()

vorn_library(vorn_input
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/keynames.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/keyboard.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/keyeventcommand.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/multikeyevent.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/taskkeyboard.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/mouse.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/taskmouse.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/recordingfiles.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/recordmouse.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/playbackmouse.cpp
  DEPS vorn_kernel vorn_utils vorn_gfx
)

vorn_test(vorn_input_test
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/keynames_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/keyboard_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/taskkeyboard_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/mouse_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/taskmouse_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/recordmouse_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/playbackmouse_test.cpp
  DEPS vorn_input
)

# End-to-end: input recorded from a virtual X display (driven with xdotool)
# plays back to the same events at the same times. The program is the engine's
# own start-up with the OpenGL back end and the keyboard task, plus a test task
# that records a playback again.
if(VORN_TESTS AND TARGET vorn_sdl AND EXISTS ${PROJECT_SOURCE_DIR}/vorn/main.cpp)
  add_executable(quillo_inputprobe
    ${PROJECT_SOURCE_DIR}/vorn/main.cpp
    ${PROJECT_SOURCE_DIR}/tests/e2e/inputprobe.cpp)
  target_compile_options(quillo_inputprobe PRIVATE ${VORN_WARNINGS})
  target_include_directories(quillo_inputprobe PRIVATE ${PROJECT_SOURCE_DIR})
  vorn_link_whole(quillo_inputprobe vorn_input vorn_sdl)
  vorn_add_test(NAME e2e_input_recording
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/input_recording.sh $<TARGET_FILE:quillo_inputprobe> $<TARGET_FILE:vorn_display_probe>)
  vorn_e2e_test_properties(e2e_input_recording 180)
endif()
