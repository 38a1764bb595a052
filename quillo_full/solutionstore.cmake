# The statistics record of a play or a saved solution, the store of the
# player's saved solutions by level, and the kinds of solution the map
# rewards.
vorn_library(quillo_solutionstore
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/utils/levelstats.cpp
    ${CMAKE_CURRENT_LIST_DIR}/utils/solutionkinds.cpp
    ${CMAKE_CURRENT_LIST_DIR}/utils/solutionmanager.cpp
  DEPS vorn_xml vorn_utils vorn_kernel
)

vorn_test(quillo_solutionstore_test
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/xml/xmltestutils.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/utils/solutionmanager_test.cpp
  DEPS quillo_solutionstore
)
