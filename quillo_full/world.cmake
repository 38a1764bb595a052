# The world of a level: the physics task with its bodies, stars, wall pins and
# rockets, the collision rules between bodies, the graphics bridges that show
# the bodies, the body queries and the game's sounds.
vorn_library(quillo_world
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/balltracker.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bodyplacement.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bodyqueries.cpp
    ${CMAKE_CURRENT_LIST_DIR}/collectable.cpp
    ${CMAKE_CURRENT_LIST_DIR}/collisionlistener.cpp
    ${CMAKE_CURRENT_LIST_DIR}/collisionpairrules.cpp
    ${CMAKE_CURRENT_LIST_DIR}/collisionpairtable.cpp
    ${CMAKE_CURRENT_LIST_DIR}/constantforce.cpp
    ${CMAKE_CURRENT_LIST_DIR}/constantforcelist.cpp
    ${CMAKE_CURRENT_LIST_DIR}/debugdraw.cpp
    ${CMAKE_CURRENT_LIST_DIR}/draggable.cpp
    ${CMAKE_CURRENT_LIST_DIR}/draggablebodies.cpp
    ${CMAKE_CURRENT_LIST_DIR}/draggablefactory.cpp
    ${CMAKE_CURRENT_LIST_DIR}/draggablepins.cpp
    ${CMAKE_CURRENT_LIST_DIR}/drawnbodies.cpp
    ${CMAKE_CURRENT_LIST_DIR}/forceobject.cpp
    ${CMAKE_CURRENT_LIST_DIR}/graphicsbridge.cpp
    ${CMAKE_CURRENT_LIST_DIR}/levelclock.cpp
    ${CMAKE_CURRENT_LIST_DIR}/graphicsbridgefactory.cpp
    ${CMAKE_CURRENT_LIST_DIR}/impactdispatch.cpp
    ${CMAKE_CURRENT_LIST_DIR}/levelbodies.cpp
    ${CMAKE_CURRENT_LIST_DIR}/levelchecksum.cpp
    ${CMAKE_CURRENT_LIST_DIR}/overloadmessage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/physicsserializer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/physicstask.cpp
    ${CMAKE_CURRENT_LIST_DIR}/physicstaskdraggables.cpp
    ${CMAKE_CURRENT_LIST_DIR}/physicstaskimpl.cpp
    ${CMAKE_CURRENT_LIST_DIR}/physicstasklevel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/physicstaskobjects.cpp
    ${CMAKE_CURRENT_LIST_DIR}/physicstaskoldlevel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/physicstaskpins.cpp
    ${CMAKE_CURRENT_LIST_DIR}/physicstaskropes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pincarriers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pinjoint.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shapedefcheck.cpp
    ${CMAKE_CURRENT_LIST_DIR}/rope.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ropelinks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/soundhelpers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/undoqueue.cpp
    ${CMAKE_CURRENT_LIST_DIR}/userpin.cpp
    ${CMAKE_CURRENT_LIST_DIR}/userpincontainer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wallpin.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wallpinattachment.cpp
    ${CMAKE_CURRENT_LIST_DIR}/utils/levelmetadata.cpp
  DEPS quillo_helpers quillo_options quillo_camera quillo_drawing quillo_geometry quillo_scripts vorn_physics vorn_gfx vorn_sdl vorn_console vorn_kernel vorn_utils
)

vorn_test(quillo_world_test
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/animation/audioprobe.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/balltracker_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/bodyqueries_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/collisionpairtable_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/constantforce_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/impactdispatch_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/levelobjects_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/physicstask_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/physicstaskpins_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/pincarriers_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/rope_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/soundhelpers_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/userpin_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/xml/xmltestutils.cpp
  DEPS quillo_world
)

# The graphics side of the world: bridges, wall pins and queries, on the
# in-memory graphics back end.
vorn_test(quillo_world_gfx_test
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/memorysurface.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/xml/xmltestutils.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/draggable_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/graphicsbridge_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/levelgraphics_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/wallpin_test.cpp
  DEPS quillo_world
)
if(TARGET quillo_world_gfx_test)
  target_compile_definitions(quillo_world_gfx_test PRIVATE QUILLO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()

# The physics' debug outlines drawn by the Direct3D back end's screen, on its
# recording device.
if(TARGET vorn_d3d)
  vorn_test(quillo_debugdraw_test
    SOURCES
      ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/d3d/recordingdevice.cpp
      ${PROJECT_SOURCE_DIR}/tests/quillo_full/debugdraw_test.cpp
    DEPS quillo_world vorn_d3d
  )
endif()

# A tinted body on a real window, on a virtual display of the test's own.
quillo_display_test(quillo_world_display_test
  SOURCES ${PROJECT_SOURCE_DIR}/tests/quillo_full/graphicsbridgedisplay_test.cpp
  DEPS quillo_world
)

# Pins, a rope, the ball and a star from the game's own data on a real window,
# on a virtual display of the test's own; the picture is kept under
# artefacts/ in the build tree.
quillo_display_test(quillo_level_pieces_display_test
  SOURCES ${PROJECT_SOURCE_DIR}/tests/quillo_full/levelpieces_display_test.cpp
  DEPS quillo_world
)

# Bodies from the player's drawings: boxes and circles, triangulated outlines,
# chains of thin boxes, hollow drawings round other bodies.
vorn_test(quillo_drawnbodies_test
  SOURCES ${PROJECT_SOURCE_DIR}/tests/quillo_full/drawnbodies_test.cpp
  DEPS quillo_world
)

# From a finished stroke to its body (opt-in, Release build).
vorn_benchmark(quillo_stroke_benchmark
  SOURCES ${PROJECT_SOURCE_DIR}/benchmarks/quillo_full/stroke_benchmark.cpp
  DEPS quillo_world
)

# Level files: the world element with its checks, the level element in its
# current and older versions, metadata and force objects.
vorn_test(quillo_levelfiles_test
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/xml/xmltestutils.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/forceobject_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/physicsserializer_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/utils/levelmetadata_test.cpp
  DEPS quillo_world
)

# Level files read and written whole, from the repository's folder so that
# the game's sprite files are found.
vorn_test(quillo_levelfile_test WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/memorysurface.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/filesystem/filecalls.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/xml/xmltestutils.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/levelfile_test.cpp
  DEPS quillo_world
)

# The level reader under libFuzzer.
vorn_fuzz_target(quillo_level_fuzz RUN level
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/fuzz/level_fuzz.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/memorysurface.cpp
  DEPS quillo_world
)

# Loading a level from its XML file (opt-in, Release build; run from the
# source folder).
vorn_benchmark(quillo_levelload_benchmark
  SOURCES
    ${PROJECT_SOURCE_DIR}/benchmarks/quillo_full/levelload_benchmark.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/memorysurface.cpp
  DEPS quillo_world
)

# The level editor's undo history and the physics task's snapshots into it.
vorn_test(quillo_undoqueue_test
  SOURCES ${PROJECT_SOURCE_DIR}/tests/quillo_full/undoqueue_test.cpp
  DEPS quillo_world
)
