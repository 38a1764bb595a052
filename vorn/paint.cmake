# Painting: brush pictures as alpha grids, colour mixers, brushes and their
# files, stroke stamping, bitmap fonts with their alignment and loaders.
vorn_library(vorn_paint
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/brush/imagebuffersampling.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/brush/colormixer.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/brush/pixelbufferbrushblitter.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/brush/brushimage.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/brush/brush.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/brush/brushdrawing.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/font/font.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/font/fontalign.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/font/ogffontloader.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/font/systemfontloader.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/font/systemfontstrip.cpp
  DEPS vorn_gfx vorn_utils vorn_xml
)

vorn_test(vorn_paint_brush_test
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/memorysurface.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/brush/imagebuffersampling_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/brush/colormixer_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/brush/brush_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/brush/brushdrawing_test.cpp
  DEPS vorn_paint
)

vorn_test(vorn_paint_font_test
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/memorysurface.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/font/font_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/font/fontalign_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/font/fontloader_test.cpp
  DEPS vorn_paint
)
# The shipped brushes and font are checked against their pictures.
foreach(paint_test vorn_paint_brush_test vorn_paint_font_test)
  if(TARGET ${paint_test})
    find_package(ZLIB REQUIRED)
    target_compile_definitions(${paint_test} PRIVATE VORN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    target_link_libraries(${paint_test} PRIVATE ZLIB::ZLIB)
  endif()
endforeach()

vorn_benchmark(vorn_paint_benchmark
  SOURCES
    ${PROJECT_SOURCE_DIR}/benchmarks/vorn/gfx/brush/brush_benchmark.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/memorysurface.cpp
  DEPS vorn_paint
)
if(TARGET vorn_paint_benchmark)
  find_package(ZLIB REQUIRED)
  target_compile_definitions(vorn_paint_benchmark PRIVATE VORN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  target_link_libraries(vorn_paint_benchmark PRIVATE ZLIB::ZLIB)
endif()
