# Particles and the effects made of them: smoke, fire, explosions and exhaust
# puffs that move, turn, grow and fade on their own.
vorn_library(quillo_effects
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/particle.cpp
    ${CMAKE_CURRENT_LIST_DIR}/particleeffects.cpp
    ${CMAKE_CURRENT_LIST_DIR}/particlesystem.cpp
  DEPS vorn_gfx vorn_utils
)

vorn_test(quillo_effects_test
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/memorysurface.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/particle_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/particleeffects_test.cpp
  DEPS quillo_effects
)

# Every effect on a virtual display through the OpenGL back end, with the
# shipped pictures; the screenshots are kept under artefacts/ in the build
# tree.
vorn_test(quillo_effects_display_test DISPLAY WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/particleeffects_display_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/displaytestfixture.cpp
  DEPS quillo_effects quillo_camera vorn_sdl
)
if(TARGET quillo_effects_display_test)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/artefacts)
  target_compile_definitions(quillo_effects_display_test PRIVATE QUILLO_ARTEFACT_DIR="${CMAKE_BINARY_DIR}/artefacts")
endif()

# A frame with the live-particle cap reached: the particle update and the
# drawn frame, on a virtual display (run it with tests/e2e/with_display.sh).
vorn_benchmark(quillo_effects_benchmark
  SOURCES ${PROJECT_SOURCE_DIR}/benchmarks/quillo_full/particles_benchmark.cpp
  DEPS quillo_effects vorn_sdl
)
