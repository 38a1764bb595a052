# Small helpers of the game: running console lines, formatting texts, the
# rule that lays a text out in the frame of a box or a hover text, and the
# game's version text.
vorn_library(quillo_helpers
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/executeconsolecommand.cpp
    ${CMAKE_CURRENT_LIST_DIR}/gameversion.cpp
    ${CMAKE_CURRENT_LIST_DIR}/texthelpers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/textframe.cpp
  DEPS vorn_console vorn_kernel vorn_gfx_text vorn_ui vorn_utils
)

vorn_test(quillo_helpers_test
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/texthelpers_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/executeconsolecommand_test.cpp
  DEPS quillo_helpers
)
