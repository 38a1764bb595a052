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
quillo_display_test(quillo_effects_display_test
  SOURCES ${PROJECT_SOURCE_DIR}/tests/quillo_full/particleeffects_display_test.cpp
  DEPS quillo_effects
)

# A frame with the live-particle cap reached: the particle update and the
# drawn frame, on a virtual display (run it with tests/e2e/with_display.sh).
vorn_benchmark(quillo_effects_benchmark
  SOURCES ${PROJECT_SOURCE_DIR}/benchmarks/quillo_full/particles_benchmark.cpp
  DEPS quillo_effects vorn_sdl
)
