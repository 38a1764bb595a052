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
