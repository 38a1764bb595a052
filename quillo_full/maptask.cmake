# The task "map": the island map alone for map authors, its camera buttons
# and developer lines.
vorn_library(quillo_maptask
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/maptask.cpp
  DEPS quillo_levelmap quillo_camera vorn_console vorn_kernel vorn_utils
)

vorn_test(quillo_maptask_test
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/memorysurface.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/maptask_test.cpp
  DEPS quillo_maptask
)
