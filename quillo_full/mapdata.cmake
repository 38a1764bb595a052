# The island map's data files: "data/map/map_data.xml" (the levels on the
# map and the paths between them, read into the records of ui/levelmapdata)
# with the camera bounds the map's author derives from it, and the sea map's
# islands, island cameras and sea routes.
vorn_library(quillo_mapdata
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ui/islanddata.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ui/searoutes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/utils/mapcameradump.cpp
    ${CMAKE_CURRENT_LIST_DIR}/utils/mapdatafile.cpp
  DEPS quillo_mappieces quillo_drawing vorn_xml vorn_kernel vorn_utils
)

vorn_test(quillo_mapdata_test
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/xml/xmltestutils.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/ui/islanddata_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/utils/mapcameradump_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/utils/mapdatafile_test.cpp
  DEPS quillo_mapdata
)
