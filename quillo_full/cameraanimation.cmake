# Camera animations: queues of eased moves of the level camera's zoom, angle
# and offset, read from camera-animation files or built from camera targets,
# and the animator that plays them on the application clock.
vorn_library(quillo_cameraanimation
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/cameraanimation.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cameraanimator.cpp
  DEPS quillo_camera quillo_easing vorn_xml vorn_kernel vorn_base
)

vorn_test(quillo_cameraanimation_test WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/xml/xmltestutils.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/cameraanimator_test.cpp
  DEPS quillo_cameraanimation
)
