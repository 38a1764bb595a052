# The moving parts of the island map: its level records, the edge-scrolling
# camera, the route search with the ball that rolls along it, and the
# hand-drawn lines between levels.
vorn_library(quillo_mappieces
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ui/ballroller.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ui/levelmapdata.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ui/mappathlines.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ui/maproutefinder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ui/mousemovecamera.cpp
  DEPS quillo_cameraanimation quillo_camera vorn_input vorn_gfx vorn_xml vorn_utils
)

vorn_test(quillo_mappieces_test
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/memorysurface.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/xml/xmltestutils.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/ui/ballroller_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/ui/levelmapdata_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/ui/mappathlines_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/ui/mousemovecamera_test.cpp
  DEPS quillo_mappieces
)
