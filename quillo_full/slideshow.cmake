# The slide show pop-up (the credits): pictures one after the other, each for
# its own time, then a console line.
vorn_library(quillo_slideshow
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ui/slideshow.cpp
  DEPS quillo_gameflow quillo_helpers vorn_gfx vorn_ui
)

vorn_test(quillo_slideshow_test WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/memorysurface.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/ui/slideshow_test.cpp
  DEPS quillo_slideshow
)
