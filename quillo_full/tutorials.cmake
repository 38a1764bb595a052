# Tutorials over a level: the built-in draw-a-box tutorial and the ones read
# from tutorial files, whose pages move on when the player does what they
# ask.
vorn_library(quillo_tutorials
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tutorialrunner.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tutorialdrawabox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tutorialgeneric.cpp
  DEPS quillo_drawing vorn_gfx vorn_xml vorn_kernel vorn_utils
)

# On the in-memory back end with a fake clock, in a working folder of the
# test's own.
vorn_test(quillo_tutorials_test WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/memorysurface.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/xml/xmltestutils.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/tutorialrunner_test.cpp
  DEPS quillo_tutorials
)

# A page fading in and out over a level through the OpenGL back end; the
# frames are kept under artefacts/tutorial/ in the build tree.
quillo_display_test(quillo_tutorial_display_test
  SOURCES ${PROJECT_SOURCE_DIR}/tests/quillo_full/tutorial_display_test.cpp
  DEPS quillo_tutorials quillo_world quillo_gameplay quillo_gameplaycommands quillo_collisionrules
)
