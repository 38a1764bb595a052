# The island map's data file ("data/map/map_data.xml": the levels on the map
# and the paths between them, read into the records of ui/levelmapdata), and
# the camera bounds the map's author derives from it.
vorn_library(quillo_mapdata
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/utils/mapcameradump.cpp
    ${CMAKE_CURRENT_LIST_DIR}/utils/mapdatafile.cpp
  DEPS quillo_mappieces vorn_xml vorn_kernel vorn_utils
)

vorn_test(quillo_mapdata_test
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/xml/xmltestutils.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/utils/mapcameradump_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/utils/mapdatafile_test.cpp
  DEPS quillo_mapdata
)
