# Drawn shapes: the drawing data of strokes and pictures with their XML form,
# the colour collection, the rasteriser, the live stroke drawer and the slow
# drawer; the black fader and the delayed release of sprites; the level's
# background; sprites from files that level data name.
vorn_library(quillo_drawing
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/backgroundelement.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/backgroundhandler.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/blackfader.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/brushfile.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/deathtoasprite.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/drawingrasterizer.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/leveldrawingcheck.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/levelsprite.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/quillodrawingdata.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/slowdrawer.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/strokedrawer.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/colorcollection.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/colorelement.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/vertexserializer.cpp
  DEPS quillo_options vorn_paint vorn_gfx vorn_xml vorn_kernel vorn_utils
)

# The tests read the shipped brush files, so they run in the source folder.
vorn_test(quillo_drawing_test WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/memorysurface.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/xml/xmltestutils.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/backgroundhandler_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/blackfader_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/brushfile_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/drawingrasterizer_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/leveldrawingcheck_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/quillodrawingdata_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/slowdrawer_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/strokedrawer_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/utils/colorcollection_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/utils/vertexserializer_test.cpp
  DEPS quillo_drawing
)

# On a virtual display through the OpenGL back end; the pictures it checks
# are kept under artefacts/ in the build tree.
quillo_display_test(quillo_drawing_display_test
  SOURCES ${PROJECT_SOURCE_DIR}/tests/quillo_full/drawing_display_test.cpp
  DEPS quillo_drawing
)

vorn_benchmark(quillo_drawing_benchmark
  SOURCES ${PROJECT_SOURCE_DIR}/benchmarks/quillo_full/drawing_benchmark.cpp
  DEPS quillo_drawing vorn_sdl
)
