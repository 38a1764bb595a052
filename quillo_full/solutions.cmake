# Solutions: the raw recording and the saved solution file with its
# checksum, the recorder that writes them while the player plays, and the
# player that replays a solution step for step.
vorn_library(quillo_solutions
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/leveltext.cpp
    ${CMAKE_CURRENT_LIST_DIR}/playbackaction.cpp
    ${CMAKE_CURRENT_LIST_DIR}/playbackmakers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/playbackplayer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/playbackrecorder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/solutionchecksum.cpp
    ${CMAKE_CURRENT_LIST_DIR}/solutionfilename.cpp
  DEPS quillo_gameplay quillo_gameplaycommands quillo_sharing quillo_scripts quillo_geometry quillo_drawing quillo_helpers vorn_xml vorn_utils vorn_kernel
)

# The solution files: raw lines, the saved solution and its checksum, the
# level text and the file names, with user folders of the test's own.
vorn_test(quillo_solutions_test
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/filesystem/filecalls.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/playbackfile_test.cpp
  DEPS quillo_solutions
)

# Recording a scripted run on an authored level and replaying its saved
# solution, on the in-memory graphics back end with the test's clock.
vorn_test(quillo_solutions_replay_test
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/memorysurface.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/playbackreplay_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/solutiongameplay_test.cpp
  DEPS quillo_solutions quillo_collisionrules
)

# Replaying a 60-second solution with the clock driven as fast as it goes
# (opt-in, Release build).
vorn_benchmark(quillo_replay_benchmark
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/memorysurface.cpp
    ${PROJECT_SOURCE_DIR}/benchmarks/quillo_full/replay_benchmark.cpp
  DEPS quillo_solutions quillo_collisionrules
)
if(TARGET quillo_replay_benchmark)
  # The memory surface it draws on is the tests' own; a build of the
  # benchmarks without the tests finds the test library here.
  if(NOT TARGET GTest::gtest)
    find_package(GTest REQUIRED)
  endif()
  target_link_libraries(quillo_replay_benchmark PRIVATE GTest::gtest)
endif()

# Replaying every solution shipped beside the game's levels headless, as fast
# as it goes (opt-in; run from the source folder).
vorn_benchmark(quillo_shipped_replay_benchmark
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/memorysurface.cpp
    ${PROJECT_SOURCE_DIR}/benchmarks/quillo_full/shipped_replay_benchmark.cpp
  DEPS quillo_solutions quillo_gameplay quillo_collisionrules
)
if(TARGET quillo_shipped_replay_benchmark)
  target_link_libraries(quillo_shipped_replay_benchmark PRIVATE GTest::gtest)
endif()
