# A level's scripts: the restricted console they run on, the level's event
# scripts and timed lines, the effects repeated at bodies, the level's
# statistics (utils/levelstats, in quillo_solutionstore). The physics task
# owns the scripted events of its level.
vorn_library(quillo_scripts
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/bodyparticleemitter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/scriptconsole.cpp
    ${CMAKE_CURRENT_LIST_DIR}/scriptedevents.cpp
  DEPS quillo_solutionstore quillo_effects quillo_options quillo_camera vorn_physics vorn_console vorn_kernel vorn_xml vorn_utils
)

# The script console, the scripted events and the cannon and scripted
# collision rules, with a small owner of the script commands standing in for
# the gameplay object.
vorn_test(quillo_scripts_test
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/animation/audioprobe.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/xml/xmltestutils.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/scriptconsole_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/scriptedevents_test.cpp
  DEPS quillo_gameplaycommands quillo_collisionrules
)

# A level's hostile start-up script in a running program: the application
# with its start script, and a task named "Game" that plays the level.
vorn_test(quillo_levelscript_test
  SOURCES ${PROJECT_SOURCE_DIR}/tests/quillo_full/levelscript_test.cpp
  DEPS quillo_gameplaycommands quillo_collisionrules
)

# A shared level whose scripts reach for the gameplay's own commands through
# arguments, loaded from a file and played by the gameplay object.
vorn_test(quillo_levelscriptgameplay_test WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/memorysurface.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/levelscriptgameplay_test.cpp
  DEPS quillo_solutions quillo_gameplay quillo_collisionrules
)
