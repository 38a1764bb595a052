# What bodies of a level do when they touch others: the cannon and the
# scripted collision rules, kept by the bodies' graphics bridges and run on
# the script console.
vorn_library(quillo_collisionrules
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/cannoncollision.cpp
    ${CMAKE_CURRENT_LIST_DIR}/scriptedcollisions.cpp
  DEPS quillo_world quillo_scripts quillo_helpers quillo_options vorn_physics vorn_xml vorn_kernel
)

vorn_test(quillo_collisionrules_test
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/xml/xmltestutils.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/collisionrules_test.cpp
  DEPS quillo_collisionrules quillo_gameplaycommands
)
