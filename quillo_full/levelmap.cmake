# The island map on screen: the map object the game task owns, the shown
# map with its pen, the island view with its level boxes, the camera that
# follows the ball, and the caches of the map's data files and scribbles.
vorn_library(quillo_levelmap
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ui/cameramanager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ui/islandselector.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ui/levelmaphelpers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ui/levelmapwidget.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ui/levelsolutionswidget.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ui/quillolevelmap.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ui/quillolevelmapimpl.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ui/xmlresourcemanager.cpp
  DEPS quillo_gameflow quillo_gameplay quillo_strokepainter quillo_locales quillo_maphints quillo_starcounter quillo_progress quillo_mapdata quillo_mappieces
    quillo_menuwidgets quillo_helpers
    quillo_animations quillo_easing quillo_drawing quillo_world quillo_geometry quillo_options quillo_camera
    vorn_ui vorn_input vorn_gfx vorn_xml vorn_kernel vorn_utils
)

# The map's rules as tables, and the map itself on an in-memory screen in
# throw-away folders.
vorn_test(quillo_levelmap_test
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/memorysurface.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/xml/xmltestutils.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/ui/levelmap_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/ui/levelmaphelpers_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/ui/islandselector_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/ui/levelsolutionswidget_test.cpp
  DEPS quillo_levelmap
)
# The eraser's test takes the game's own hand-drawn brush.
if(TARGET quillo_levelmap_test)
  target_compile_definitions(quillo_levelmap_test PRIVATE QUILLO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()

# The first island on a virtual display: artefacts/levelmap/ in the build
# tree.
quillo_display_test(quillo_levelmap_display_test
  SOURCES ${PROJECT_SOURCE_DIR}/tests/quillo_full/ui/levelmap_display_test.cpp
  DEPS quillo_levelmap
)

# The sea view on a virtual display: artefacts/seaview/ in the build tree.
quillo_display_test(quillo_seaview_display_test
  SOURCES ${PROJECT_SOURCE_DIR}/tests/quillo_full/ui/seaview_display_test.cpp
  DEPS quillo_levelmap
)

# The level-solutions window on a virtual display: artefacts/levelsolutions/
# in the build tree.
quillo_display_test(quillo_levelsolutions_display_test
  SOURCES ${PROJECT_SOURCE_DIR}/tests/quillo_full/ui/levelsolutions_display_test.cpp
  DEPS quillo_levelmap
)
