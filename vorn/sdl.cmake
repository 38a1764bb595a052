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

find_package(PkgConfig REQUIRED)
foreach(package SDL SDL_IMAGE GL GLU GLEW PNG X11)
  if(NOT TARGET PkgConfig::${package})
    string(TOLOWER ${package} module)
    if(package STREQUAL "SDL_IMAGE")
      set(module SDL_image)
    elseif(package STREQUAL "PNG")
      set(module libpng)
    endif()
    pkg_check_modules(${package} REQUIRED IMPORTED_TARGET ${module})
  endif()
endforeach()

vorn_library(vorn_sdl
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/pngcodec.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/opengl/globalopengl.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/opengl/textureapi.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/opengl/texture.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/opengl/pixelopengl.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/opengl/gfxfactoryopengl.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/opengl/cursorshapes.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/opengl/x11filedrop.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/opengl/taskwindowopengl.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/opengl/taskeventopengl.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/opengl/taskgfxopengl.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/taskgfx.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/testtaskgfx.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/opengl/tests/ctexturemanager_tester.cpp
  DEPS vorn_kernel vorn_gfx vorn_eventbridge
    PkgConfig::SDL PkgConfig::SDL_IMAGE PkgConfig::GL PkgConfig::GLU PkgConfig::GLEW PkgConfig::PNG PkgConfig::X11
)

vorn_test(vorn_sdl_test
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/opengl/faketextureapi.h
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/pngcodec_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/opengl/globalopengl_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/opengl/texture_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/opengl/pixelopengl_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/opengl/taskeventopengl_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/opengl/taskwindowopengl_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/memorysurface.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/taskgfx_test.cpp
  DEPS vorn_sdl
)

# The tasks on a real window, on a virtual display of the test's own.
if(VORN_TESTS)
  add_executable(vorn_display_probe ${PROJECT_SOURCE_DIR}/tests/e2e/display_probe.cpp)
  target_link_libraries(vorn_display_probe PRIVATE PkgConfig::X11)
  add_executable(vorn_sdl_display_test ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/opengl/opengldisplay_test.cpp)
  target_compile_options(vorn_sdl_display_test PRIVATE ${VORN_WARNINGS})
  target_include_directories(vorn_sdl_display_test PRIVATE ${PROJECT_SOURCE_DIR})
  vorn_link_whole(vorn_sdl_display_test vorn_sdl vorn_paint)
  target_link_libraries(vorn_sdl_display_test PRIVATE GTest::gtest GTest::gtest_main PkgConfig::X11)
  add_test(NAME vorn_sdl_display_test
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/with_display.sh $<TARGET_FILE:vorn_display_probe>
      $<TARGET_FILE:vorn_sdl_display_test> --gtest_brief=1
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
  vorn_test_environment(vorn_sdl_display_test)
  set_property(TEST vorn_sdl_display_test APPEND PROPERTY ENVIRONMENT
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/vorn/gfx/opengl/lsan_suppressions.txt")
endif()

# End-to-end tests: the real program draws under a virtual display with
# software OpenGL; a preloaded library takes snapshots of finished frames.
if(VORN_TESTS AND TARGET quillo OR VORN_TESTS AND EXISTS ${PROJECT_SOURCE_DIR}/vorn/main.cpp)
  add_library(vorn_opengl_snapshot SHARED ${PROJECT_SOURCE_DIR}/tests/e2e/opengl_snapshot_preload.cpp)
  target_link_libraries(vorn_opengl_snapshot PRIVATE PkgConfig::SDL PkgConfig::GL PkgConfig::X11 ${CMAKE_DL_LIBS})
  add_executable(vorn_opengl_snapshot_check ${PROJECT_SOURCE_DIR}/tests/e2e/opengl_snapshot_check.cpp)
  target_compile_options(vorn_opengl_snapshot_check PRIVATE ${VORN_WARNINGS})
  target_link_libraries(vorn_opengl_snapshot_check PRIVATE vorn_sdl PkgConfig::X11)
  foreach(window_case close sigterm autoexec)
    set(test_name e2e_opengl_${window_case})
    add_test(NAME ${test_name}
      COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/opengl_window.sh
        $<TARGET_FILE:quillo> $<TARGET_FILE:vorn_opengl_snapshot> $<TARGET_FILE:vorn_opengl_snapshot_check>
        ${PROJECT_SOURCE_DIR} ${window_case})
    set_tests_properties(${test_name} PROPERTIES LABELS e2e TIMEOUT 120)
  endforeach()
endif()

if(VORN_BENCHMARKS)
  find_package(benchmark REQUIRED)
  add_executable(vorn_opengl_benchmark ${PROJECT_SOURCE_DIR}/benchmarks/vorn/gfx/opengl_sprites_benchmark.cpp)
  target_compile_options(vorn_opengl_benchmark PRIVATE ${VORN_WARNINGS})
  target_include_directories(vorn_opengl_benchmark PRIVATE ${PROJECT_SOURCE_DIR})
  vorn_link_whole(vorn_opengl_benchmark vorn_sdl)
  target_link_libraries(vorn_opengl_benchmark PRIVATE benchmark::benchmark)
  if(NOT TARGET vorn_display_probe)
    add_executable(vorn_display_probe ${PROJECT_SOURCE_DIR}/tests/e2e/display_probe.cpp)
    target_link_libraries(vorn_display_probe PRIVATE PkgConfig::X11)
  endif()
endif()
