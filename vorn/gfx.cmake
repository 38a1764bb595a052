# 2-D graphics: the surface, camera and factory interfaces that the back ends
# implement, the graphics facade, sprites in their memory pool, sprite layers
# and the screen layer, the sprite factory and mouseable objects.
vorn_library(vorn_gfx
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/camera.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/gfx.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/gfxfactory.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/gridhelpers.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/guielement.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/imagebuffer.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/mouseable.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/pixel.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/screenlayer.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/screenlayerdirtyrects.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/screenlayerimmediatemode.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/sprite.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/spritefactory.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gfx/spritelayer.cpp
  DEPS vorn_base vorn_console vorn_xml
)

vorn_test(vorn_gfx_test
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/memorysurface.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/gfx_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/sprite_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/screenlayer_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/spritefactory_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/guielement_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/spritepool_test.cpp
  DEPS vorn_gfx
)
