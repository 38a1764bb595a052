# Easing filters: the shared curves by which tweens, menus, the map and the
# camera animations start and stop softly.
vorn_library(quillo_easing
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/numericfilter.cpp
)

vorn_test(quillo_easing_test
  SOURCES ${PROJECT_SOURCE_DIR}/tests/quillo_full/numericfilter_test.cpp
  DEPS quillo_easing
)
