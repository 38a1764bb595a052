# The game's shipped content: the pictures, sprite files, drawings, colour
# schemes and camera targets under data/, made by the scripts in tools/.
# Content has no code of its own; what is built here are its checks.

# Every data file through the game's own readers on a virtual display,
# without a complaint in the log; the scene of the level's pictures is kept
# under artefacts/ in the build tree.
quillo_display_test(quillo_content_display_test
  SOURCES ${PROJECT_SOURCE_DIR}/tests/quillo_full/content_display_test.cpp
  DEPS quillo_drawing quillo_cameraanimation vorn_gfx_text
)

# One sheet of every picture of the data folder, for people to look at:
# artefacts/contact_sheet.png in the build tree.
if(VORN_TESTS)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  vorn_add_test(NAME content_contact_sheet
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/gfx/make_contact_sheet.py
      ${CMAKE_BINARY_DIR}/artefacts/contact_sheet.png ${PROJECT_SOURCE_DIR}/data)
  # Pure Python over every picture: slow on a crowded machine.
  vorn_test_timeout(content_contact_sheet 600)
endif()

# The game's levels (data/levels): each loads without a complaint in the
# log, does not end by itself, and is won by its intended solution played at
# the gameplay's pointer and by the solution shipped beside it, recorded by
# the game's recorder.
vorn_test(quillo_levels_test WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/memorysurface.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/levels_test.cpp
  DEPS quillo_solutions quillo_gameplay quillo_collisionrules
)

# Every level as it starts and as its shipped solution ends it, on a
# virtual display: artefacts/levels/*.png in the build tree.
quillo_display_test(quillo_levels_display_test
  SOURCES ${PROJECT_SOURCE_DIR}/tests/quillo_full/levels_display_test.cpp
  DEPS quillo_world quillo_sharing quillo_solutions quillo_gameplay quillo_collisionrules
)

# The level PNG of every level, written by the game's saver on a back end
# that paints: artefacts/levels/*.level.png in the build tree.
vorn_test(quillo_levelpngs_test WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/memorysurface.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/levelpngs_test.cpp
  DEPS quillo_sharing
)
if(TARGET quillo_levelpngs_test)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/artefacts/levels)
  target_compile_definitions(quillo_levelpngs_test PRIVATE QUILLO_ARTEFACT_DIR="${CMAKE_BINARY_DIR}/artefacts")
endif()
