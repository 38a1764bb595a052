# The level editor's hands. The stroke painter erases pictures and drawings
# under the pointer (the editor and the island map use it).
vorn_library(quillo_strokepainter
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/strokepainter.cpp
  DEPS quillo_drawing quillo_geometry vorn_gfx vorn_utils
)

vorn_test(quillo_strokepainter_test WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/memorysurface.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/strokepainter_test.cpp
  DEPS quillo_strokepainter
)
