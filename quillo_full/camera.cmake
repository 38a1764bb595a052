# The level camera: world, screen and display coordinates, and the view
# transform through which the scene is drawn.
vorn_library(quillo_camera
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/camera.cpp
  DEPS vorn_gfx
)

vorn_test(quillo_camera_test
  SOURCES ${PROJECT_SOURCE_DIR}/tests/quillo_full/camera_test.cpp
  DEPS quillo_camera
)
