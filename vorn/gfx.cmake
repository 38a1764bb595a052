# 2-D graphics: the surface, camera and factory interfaces that the back ends
# implement, the graphics facade, sprites in their memory pool, sprite layers
# and the screen layer, the sprite factory and mouseable objects; frame
# animation with its updater, animators and maskers; sprite collections and
# slider sprites.
vorn_library(vorn_gfx
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/animation/animatedsprite.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/animation/animation.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/animation/animationupdator.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/animation/externalanimator.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/animation/frame.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/animation/framerect.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/animation/framesound.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/animation/moveanimators.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/animation/spritemaskers.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/camera.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/gfx.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/gfxfactory.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/gridhelpers.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/guielement.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/imagebuffer.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/mouseable.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/pixel.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/polygonoutlinelist.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/rectxml.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/screenlayer.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/screenlayerdirtyrects.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/screenlayerimmediatemode.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/slidersprite.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/sprite.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/spritecollection.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/spritefactory.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/spritelayer.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/surfacerules.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/tests/ctexturemanager_tester.cpp
  DEPS vorn_base vorn_console vorn_xml vorn_kernel vorn_utils
)

# Text sprites draw with the fonts of the paint library, which builds on the
# library above; the sprite factory learns the kind when this one is linked.
vorn_library(vorn_gfx_text
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/textsprite.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/textspritestrategy.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/tests/ctextsprite_tester.cpp
  DEPS vorn_gfx vorn_paint vorn_utils
)

vorn_test(vorn_gfx_test
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/memorysurface.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/gfx_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/rect_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/sprite_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/screenlayer_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/spritefactory_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/guielement_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/spritepool_test.cpp
  DEPS vorn_gfx
)

vorn_test(vorn_gfx_animation_test
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/memorysurface.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/animation/audioprobe.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/animation/frame_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/animation/animatedsprite_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/animation/animationupdator_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/animation/spritecollection_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/animation/slidersprite_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/animation/widgetsprites_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/animation/hostilefiles_test.cpp
  DEPS vorn_gfx
)
# The widget sprite test reads the shipped pictures.
if(TARGET vorn_gfx_animation_test)
  find_package(ZLIB REQUIRED)
  target_link_libraries(vorn_gfx_animation_test PRIVATE ZLIB::ZLIB)
  target_compile_definitions(vorn_gfx_animation_test PRIVATE VORN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()

vorn_test(vorn_gfx_text_test
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/memorysurface.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/text/textsprite_test.cpp
  DEPS vorn_gfx_text
)

vorn_benchmark(vorn_gfx_benchmark
  SOURCES
    ${PROJECT_SOURCE_DIR}/benchmarks/vorn/gfx/screenlayer_benchmark.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/memorysurface.cpp
  DEPS vorn_gfx
)

vorn_benchmark(vorn_gfx_animation_benchmark
  SOURCES
    ${PROJECT_SOURCE_DIR}/benchmarks/vorn/gfx/animation_benchmark.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/memorysurface.cpp
  DEPS vorn_gfx
)
