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
