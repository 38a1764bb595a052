# The player's progress: the level list with its stars, the saved solutions
# read at start, the messages that explain the kinds of solution, the cached level drawings and thumbnails, and the developer
# routine that keeps the map data, the level lists and the thumbnails in
# line.
vorn_library(quillo_progress
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/solutioninfo.cpp
    ${CMAKE_CURRENT_LIST_DIR}/utils/levelcache.cpp
    ${CMAKE_CURRENT_LIST_DIR}/utils/levelmapupdate.cpp
    ${CMAKE_CURRENT_LIST_DIR}/utils/quillolevellist.cpp
    ${CMAKE_CURRENT_LIST_DIR}/utils/solutionfiles.cpp
    ${CMAKE_CURRENT_LIST_DIR}/utils/starmanager.cpp
  DEPS quillo_mapdata quillo_solutionstore quillo_locales quillo_options quillo_world quillo_drawing quillo_helpers vorn_gfx vorn_xml vorn_kernel vorn_utils
)

# The level list and stars, the solution kinds and the saved solutions, in
# working folders and HOMEs of the tests' own.
vorn_test(quillo_progress_test
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/filesystem/filecalls.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/xml/xmltestutils.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/solutioninfo_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/utils/quillolevellist_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/utils/solutionfiles_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/utils/solutionkinds_test.cpp
  DEPS quillo_progress
)
if(TARGET quillo_progress_test)
  target_compile_definitions(quillo_progress_test PRIVATE QUILLO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()

# The thumbnails of the shipped levels and the map data tool, on a copy of
# the data folder with a back end that paints: artefacts/thumbnails/ in the
# build tree.
vorn_test(quillo_levelcache_test WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/memorysurface.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/xml/xmltestutils.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/utils/levelcache_test.cpp
  DEPS quillo_progress
)
if(TARGET quillo_levelcache_test)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/artefacts/thumbnails)
  target_compile_definitions(quillo_levelcache_test PRIVATE QUILLO_ARTEFACT_DIR="${CMAKE_BINARY_DIR}/artefacts")
endif()

# The thumbnails of a shipped level through the OpenGL back end on a virtual
# display: artefacts/thumbnails/ in the build tree.
quillo_display_test(quillo_levelcache_display_test
  SOURCES ${PROJECT_SOURCE_DIR}/tests/quillo_full/utils/levelcache_display_test.cpp
  DEPS quillo_progress
)

# The player's files (options, progress, solutions, map drawings and
# colours, locales) under libFuzzer; the target writes its own seeds.
vorn_fuzz_target(quillo_playerfiles_fuzz RUN playerfiles SEEDS quillo_playerfiles_fuzz
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/fuzz/playerfiles_fuzz.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/memorysurface.cpp
  DEPS quillo_progress quillo_levelmap
)
