# The Direct3D 9 back end ("d3d" for taskload): the window, event and
# graphics tasks, textures, the factory and surfaces, over a Direct3D 9 subset
# of our own (gfx/d3d/d3d9.h) whose software device draws in main memory and
# shows the picture on the SDL window. The picture files, dropped files,
# cursor shapes and the wait for input are the SDL platform layer's.

if(NOT TARGET vorn_sdl)
  return()
endif()

vorn_library(vorn_d3d
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/d3d/windowapi.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/d3d/d3d9.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/d3d/d3d9device.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/d3d/d3d9rasterizer.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/d3d/d3d9software.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/d3d/globald3d.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/d3d/d3dtexture.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/d3d/pixeld3d.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/d3d/pixelscreend3d.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/d3d/gfxfactoryd3d.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/d3d/taskwindowd3d.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/d3d/taskeventd3d.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/d3d/taskgfxd3d.cpp
  DEPS vorn_sdl
)

# On the recording device: no window, no display.
vorn_test(vorn_d3d_test
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/d3d/recordingdevice.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/d3d/d3d9_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/d3d/d3d9rasterizer_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/d3d/globald3d_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/d3d/d3dtexture_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/d3d/pixeld3d_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/d3d/pixelscreend3d_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/d3d/taskgfxd3d_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/d3d/taskeventd3d_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/d3d/taskwindowd3d_test.cpp
  DEPS vorn_d3d
)
