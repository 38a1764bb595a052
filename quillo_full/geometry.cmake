# From stroke to shape: the mouse path that thins the pointer's trail, the
# stroke geometry and raster helpers, the shape recogniser and the
# triangulation of closed outlines (GLU's tessellator, no GL context needed;
# the library is opened with the first outline, utils/glulibrary.cpp).
set(QUILLO_DIR ${CMAKE_CURRENT_LIST_DIR})
set(QUILLO_TESTS ${PROJECT_SOURCE_DIR}/tests/quillo_full)

vorn_pkg_config(GLU glu)

vorn_library(quillo_geometry
  SOURCES
    ${QUILLO_DIR}/mousepath.cpp
    ${QUILLO_DIR}/recognizedshape.cpp
    ${QUILLO_DIR}/shaperecognizer.cpp
    ${QUILLO_DIR}/strokegeometry.cpp
    ${QUILLO_DIR}/strokeraster.cpp
    ${QUILLO_DIR}/triangulation.cpp
    ${QUILLO_DIR}/utils/glulibrary.cpp
    ${QUILLO_DIR}/utils/rotatedrectbounds.cpp
  DEPS quillo_camera quillo_options quillo_drawing vorn_base vorn_xml vorn_utils vorn_gfx
)
# GLU's headers only: the program opens the library itself.
target_include_directories(quillo_geometry PRIVATE $<TARGET_PROPERTY:PkgConfig::GLU,INTERFACE_INCLUDE_DIRECTORIES>)
target_link_libraries(quillo_geometry PUBLIC ${CMAKE_DL_LIBS})

vorn_test(quillo_geometry_test
  SOURCES
    ${QUILLO_TESTS}/mousepath_test.cpp
    ${QUILLO_TESTS}/recognizedshape_test.cpp
    ${QUILLO_TESTS}/shaperecognizer_test.cpp
    ${QUILLO_TESTS}/strokegeometry_test.cpp
    ${QUILLO_TESTS}/strokeraster_test.cpp
    ${QUILLO_TESTS}/triangulation_test.cpp
    ${QUILLO_TESTS}/utils/glulibrary_test.cpp
    ${QUILLO_TESTS}/utils/rotatedrectbounds_test.cpp
  DEPS quillo_geometry
)
if(TARGET quillo_geometry_test)
  target_compile_definitions(quillo_geometry_test PRIVATE
    QUILLO_MOUSE_PATH_FIXTURES="${QUILLO_TESTS}/data/mousepaths")
endif()
