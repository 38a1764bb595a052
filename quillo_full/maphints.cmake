# Map hints: the illustrated hints of "data/tutorials/map_hints.xml" and the
# runner that shows their pages over the island map.
vorn_library(quillo_maphints
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/utils/maphint.cpp
    ${CMAKE_CURRENT_LIST_DIR}/utils/maphints.cpp
    ${CMAKE_CURRENT_LIST_DIR}/utils/maptutorial.cpp
  DEPS quillo_drawing vorn_gfx vorn_xml vorn_utils
)

vorn_test(quillo_maphints_test
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/memorysurface.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/xml/xmltestutils.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/utils/maphints_test.cpp
  DEPS quillo_maphints
)
