# The platform layer on SDL: the event bridge between the platform's events and
# the engine's listeners, and the OpenGL back end ("opengl" for taskload).

# The bridge has no platform code of its own; the kernel and the clock hear
# window focus through it, so it sits below them in a library of its own.
vorn_library(vorn_eventbridge
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/eventbridge.cpp
  DEPS vorn_base
)

vorn_test(vorn_eventbridge_test
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/eventbridge_test.cpp
  DEPS vorn_eventbridge
)

vorn_test(vorn_focuslisteners_test
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/focuslisteners_test.cpp
  DEPS vorn_kernel
)

if(NOT TARGET vorn_gfx OR NOT TARGET vorn_kernel)
  return()
endif()

vorn_pkg_config(SDL sdl)
vorn_pkg_config(SDL_IMAGE SDL_image)
vorn_pkg_config(GL gl)
vorn_pkg_config(GLEW glew)
vorn_pkg_config(PNG libpng)
vorn_pkg_config(ZLIB zlib)
vorn_pkg_config(X11 x11)

vorn_library(vorn_sdl
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/pngcodec.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/opengl/globalopengl.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/opengl/textureapi.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/opengl/bmpdecoder.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/opengl/picturereader.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/opengl/texture.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/opengl/textureatlas.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/opengl/framedamage.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/opengl/quadbatch.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/opengl/windowpresenter.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/opengl/pixelopengl.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/opengl/gfxfactoryopengl.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/opengl/cursorshapes.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/opengl/x11filedrop.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/windowinputwait.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/x11windowwatch.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/x11pointer.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/x11widecharacters.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/sdleventtask.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/windowarguments.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/taskwindow.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/opengl/taskwindowopengl.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/opengl/taskeventopengl.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/opengl/taskgfxopengl.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/taskgfx.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/taskgfxbackend.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/texturegfxfactory.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/texturesurface.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/testtaskgfx.cpp
  DEPS vorn_kernel vorn_gfx vorn_eventbridge
    PkgConfig::SDL PkgConfig::GL PkgConfig::GLEW PkgConfig::PNG PkgConfig::ZLIB PkgConfig::X11
)
# SDL_image's headers only: BMP pictures open the library with the first of
# them (gfx/opengl/bmpdecoder.cpp), so that starting the game loads neither
# it nor the libraries it needs.
target_include_directories(vorn_sdl PRIVATE $<TARGET_PROPERTY:PkgConfig::SDL_IMAGE,INTERFACE_INCLUDE_DIRECTORIES>)
target_compile_options(vorn_sdl PRIVATE $<TARGET_PROPERTY:PkgConfig::SDL_IMAGE,INTERFACE_COMPILE_OPTIONS>)
target_link_libraries(vorn_sdl PUBLIC ${CMAKE_DL_LIBS})

vorn_test(vorn_sdl_test
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/opengl/faketextureapi.h
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/pngcodec_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/opengl/framedamage_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/opengl/globalopengl_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/opengl/texture_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/opengl/bmpdecoder_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/opengl/picturereader_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/opengl/pixelopengl_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/opengl/textureatlas_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/opengl/taskeventopengl_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/opengl/taskwindowopengl_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/memorysurface.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/taskgfx_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/filesystem/filecalls.cpp
  DEPS vorn_sdl
)

# The small damaged and hostile pictures that once froze, crashed or blew up
# the loaders; each runs in a child process with a hang guard.
vorn_test(vorn_hostile_pictures_test
  SOURCES ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/opengl/hostilepictures_test.cpp
  DEPS vorn_sdl vorn_paint
)

# Fuzz targets of the picture readers, and the program that writes their
# first inputs.
if(VORN_FUZZ)
  add_executable(vorn_fuzz_seeds ${PROJECT_SOURCE_DIR}/tests/fuzz/fuzz_seeds.cpp)
  target_include_directories(vorn_fuzz_seeds PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(vorn_fuzz_seeds PRIVATE PkgConfig::ZLIB)
endif()
vorn_fuzz_target(vorn_picture_fuzz RUN picture SEEDS vorn_fuzz_seeds
  SOURCES ${PROJECT_SOURCE_DIR}/tests/fuzz/picture_fuzz.cpp
  DEPS vorn_sdl
)
vorn_fuzz_target(vorn_png_fuzz RUN png SEEDS vorn_fuzz_seeds
  SOURCES ${PROJECT_SOURCE_DIR}/tests/fuzz/png_fuzz.cpp
  DEPS vorn_sdl
)

# Answers once a virtual display can be opened; the tests and the OpenGL
# benchmark wait for their display with it.
if(VORN_TESTS OR VORN_BENCHMARKS)
  add_executable(vorn_display_probe ${PROJECT_SOURCE_DIR}/tests/e2e/display_probe.cpp)
  target_link_libraries(vorn_display_probe PRIVATE PkgConfig::X11)
endif()

# The tasks on a real window, on a virtual display of the test's own.
vorn_test(vorn_sdl_display_test DISPLAY WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  SOURCES ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/opengl/opengldisplay_test.cpp
  DEPS vorn_sdl vorn_paint
)

# End-to-end tests: the real program draws under a virtual display with
# software OpenGL; a preloaded library takes snapshots of finished frames.
if(VORN_TESTS AND EXISTS ${PROJECT_SOURCE_DIR}/vorn/main.cpp)
  vorn_preload_library(vorn_opengl_snapshot
    SOURCES ${PROJECT_SOURCE_DIR}/tests/e2e/opengl_snapshot_preload.cpp
    LIBS PkgConfig::SDL PkgConfig::GL PkgConfig::X11
  )
  add_executable(vorn_opengl_snapshot_check ${PROJECT_SOURCE_DIR}/tests/e2e/opengl_snapshot_check.cpp)
  target_compile_options(vorn_opengl_snapshot_check PRIVATE ${VORN_WARNINGS})
  target_link_libraries(vorn_opengl_snapshot_check PRIVATE vorn_sdl PkgConfig::X11)
  foreach(window_case close sigterm destroy destroy_d3d autoexec)
    set(test_name e2e_opengl_${window_case})
    vorn_add_test(NAME ${test_name}
      COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/opengl_window.sh
        $<TARGET_FILE:quillo> $<TARGET_FILE:vorn_opengl_snapshot> $<TARGET_FILE:vorn_opengl_snapshot_check>
        ${PROJECT_SOURCE_DIR} ${window_case})
    vorn_e2e_test_properties(${test_name} 120)
  endforeach()
endif()

vorn_benchmark(vorn_opengl_benchmark
  SOURCES ${PROJECT_SOURCE_DIR}/benchmarks/vorn/gfx/opengl_sprites_benchmark.cpp
  DEPS vorn_sdl
)

# The floor for the sprite benchmark: the same picture with bare SDL and
# OpenGL, nothing of the engine. `cmake --build . --target
# vorn_opengl_sprites_compare` runs both in turns on one virtual display.
if(VORN_BENCHMARKS)
  add_executable(vorn_opengl_sprites_floor ${PROJECT_SOURCE_DIR}/benchmarks/vorn/gfx/opengl_sprites_floor.cpp)
  target_compile_options(vorn_opengl_sprites_floor PRIVATE ${VORN_WARNINGS})
  target_include_directories(vorn_opengl_sprites_floor PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(vorn_opengl_sprites_floor PRIVATE benchmark::benchmark PkgConfig::SDL PkgConfig::SDL_IMAGE PkgConfig::GL)
  add_custom_target(vorn_opengl_sprites_compare
    COMMAND bash ${PROJECT_SOURCE_DIR}/benchmarks/vorn/gfx/opengl_sprites_compare.sh
            $<TARGET_FILE:vorn_opengl_benchmark> $<TARGET_FILE:vorn_opengl_sprites_floor> $<TARGET_FILE:vorn_display_probe>
    DEPENDS vorn_opengl_benchmark vorn_opengl_sprites_floor vorn_display_probe
    USES_TERMINAL
    COMMENT "Timing the sprite frame against its floor")
endif()
