# The game's top-level task "quillo" (instance "Game"): the sub-task it owns,
# its console, the pop-up handler with the window base, dropped files, the
# clean-up of the per-user folders at start, and the game's side of the
# level-sharing service.
vorn_library(quillo_gameflow
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/foldernotices.cpp
    ${CMAKE_CURRENT_LIST_DIR}/playerfilekinds.cpp
    ${CMAKE_CURRENT_LIST_DIR}/popupwindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/popuphandler.cpp
    ${CMAKE_CURRENT_LIST_DIR}/quillomanagertask.cpp
    ${CMAKE_CURRENT_LIST_DIR}/quillomanagerconsole.cpp
    ${CMAKE_CURRENT_LIST_DIR}/startupcleanup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/webinterface.cpp
  DEPS quillo_gameplay quillo_progress quillo_solutionstore quillo_solutions quillo_sharing quillo_online quillo_locales quillo_options
    quillo_cameraanimation quillo_drawing quillo_helpers vorn_ui vorn_d3d vorn_kernel
)

vorn_test(quillo_gameflow_test
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/memorysurface.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/filesystem/filecalls.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/xml/xmltestutils.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/popuphandler_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/quillomanagertask_test.cpp
  DEPS quillo_gameflow
)
if(TARGET quillo_gameflow_test)
  # The boxes' texts are read from the repository's locales.
  target_compile_definitions(quillo_gameflow_test PRIVATE QUILLO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()

# Each kind of the player's files written from states that make unusual
# records, and read back as the next start reads it.
vorn_test(quillo_playerfiles_test
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/filesystem/filecalls.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/xml/xmltestutils.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/playerfiles_test.cpp
  DEPS quillo_levelmap
)

# The web interface against the tests' own service on a loopback port.
vorn_test(quillo_webinterface_test
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/utils/webtestserver.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/xml/xmltestutils.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/webinterface_test.cpp
  DEPS quillo_gameflow
)
if(TARGET quillo_webinterface_test)
  target_compile_definitions(quillo_webinterface_test PRIVATE QUILLO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
