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

# The tasks and the software device on a virtual display of the test's own.
vorn_test(vorn_d3d_display_test DISPLAY
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/d3d/recordingdevice.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/d3d/d3ddisplay_test.cpp
  DEPS vorn_d3d
)

# End to end: the repository's start script with taskload(d3d) in place of
# taskload(opengl) shows the graphics test picture as the OpenGL back end
# does; both runs' snapshots are kept under artefacts/d3d_window/.
if(VORN_TESTS AND TARGET vorn_opengl_snapshot)
  add_executable(vorn_snapshot_compare ${PROJECT_SOURCE_DIR}/tests/e2e/snapshot_compare.cpp)
  target_compile_options(vorn_snapshot_compare PRIVATE ${VORN_WARNINGS})
  target_link_libraries(vorn_snapshot_compare PRIVATE vorn_sdl)
  vorn_add_test(NAME e2e_d3d_window
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/d3d_window.sh
      $<TARGET_FILE:quillo> $<TARGET_FILE:vorn_opengl_snapshot> $<TARGET_FILE:vorn_opengl_snapshot_check>
      $<TARGET_FILE:vorn_snapshot_compare> ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/artefacts/d3d_window)
  vorn_e2e_test_properties(e2e_d3d_window 180)
endif()

# The 200-sprite scene on the software device beside the OpenGL back end;
# `cmake --build . --target vorn_d3d_sprites_compare` prints the ratio.
vorn_benchmark(vorn_d3d_benchmark
  SOURCES ${PROJECT_SOURCE_DIR}/benchmarks/vorn/gfx/d3d_sprites_benchmark.cpp
  DEPS vorn_d3d
)
if(VORN_BENCHMARKS)
  add_custom_target(vorn_d3d_sprites_compare
    COMMAND bash ${PROJECT_SOURCE_DIR}/benchmarks/vorn/gfx/d3d_sprites_compare.sh
            $<TARGET_FILE:vorn_d3d_benchmark> $<TARGET_FILE:vorn_display_probe>
    DEPENDS vorn_d3d_benchmark vorn_display_probe
    USES_TERMINAL
    COMMENT "Timing the sprite frame of the Direct3D back end against the OpenGL one")
endif()
