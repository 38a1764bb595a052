# The island map's star counter: the star total in the top-left corner and
# the big stars that fly into it when the ball collects a star.
vorn_library(quillo_starcounter
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ui/starcounterdisplay.cpp
  DEPS quillo_animations quillo_progress quillo_world quillo_easing vorn_gfx_text vorn_gfx vorn_utils
)

# On the in-memory back end with the shipped counter pictures, a fake clock
# and a working folder and HOME of the test's own.
vorn_test(quillo_starcounter_test WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/memorysurface.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/xml/xmltestutils.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/ui/starcounterdisplay_test.cpp
  DEPS quillo_starcounter vorn_gfx_text
)

# What the player sees of a fly-in, through the OpenGL back end; the frames
# are kept under artefacts/starcounter/ in the build tree.
quillo_display_test(quillo_starcounter_display_test
  SOURCES ${PROJECT_SOURCE_DIR}/tests/quillo_full/ui/starcounter_display_test.cpp
  DEPS quillo_starcounter vorn_gfx_text
)
