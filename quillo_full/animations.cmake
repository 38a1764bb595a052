# Simple animations: small eased tweens of one sprite (move, turn, resize,
# fade, show or hide) and the lists that step them, for menus, the star
# counter and the island map.
vorn_library(quillo_animations
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ui/simpleanimation.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ui/simpleupdatable.cpp
  DEPS quillo_easing vorn_gfx
)

vorn_test(quillo_animations_test
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/memorysurface.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/ui/simpleanimation_test.cpp
  DEPS quillo_animations
)
