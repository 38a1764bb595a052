# The test helpers that many test programs list among their sources, each
# compiled once (vorn_test_helper in cmake/Vorn.cmake): the tests' main and
# the home every test runs in, the OpenGL driver keeper of the programs on a
# virtual display, the fake surface, the XML helpers, the audio probe and
# the display fixture.
vorn_pkg_config(GL gl)
vorn_pkg_config(X11 x11)

vorn_test_helper(vorn_test_main
  SOURCE ${PROJECT_SOURCE_DIR}/tests/vorn/testmain.cpp
  DEPS vorn_base GTest::gtest)
# The programs that ctest runs in the source folder are named in the
# property VORN_TESTS_IN_SOURCE (vorn_test adds them); the others run in
# their own folder.
vorn_test_helper(vorn_test_testenvironment
  SOURCE ${PROJECT_SOURCE_DIR}/tests/vorn/testenvironment.cpp
  DEFINITIONS VORN_TEST_BUILD_DIR="${CMAKE_BINARY_DIR}" VORN_TEST_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    "VORN_TESTS_IN_SOURCE=\"$<JOIN:$<TARGET_PROPERTY:VORN_TESTS_IN_SOURCE>, >\"")

# The start of every test's command (vorn_add_test in cmake/Vorn.cmake): the
# command runs in a home of its own.
add_executable(vorn_test_home ${PROJECT_SOURCE_DIR}/tests/vorn/testhomelauncher.cpp)
target_compile_options(vorn_test_home PRIVATE ${VORN_WARNINGS})
target_include_directories(vorn_test_home PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(vorn_test_home PRIVATE vorn_test_testenvironment vorn_base)
vorn_test_helper(vorn_test_gldriverkeeper
  SOURCE ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/opengl/gldriverkeeper.cpp
  DEPS PkgConfig::GL PkgConfig::X11 GTest::gtest)
vorn_test_helper(vorn_test_memorysurface
  SOURCE ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/memorysurface.cpp
  DEPS vorn_gfx)
vorn_test_helper(vorn_test_xmltestutils
  SOURCE ${PROJECT_SOURCE_DIR}/tests/vorn/utils/xml/xmltestutils.cpp
  DEPS vorn_xml)
vorn_test_helper(vorn_test_audioprobe
  SOURCE ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/animation/audioprobe.cpp
  DEPS vorn_kernel)
vorn_test_helper(quillo_test_displayfixture
  SOURCE ${PROJECT_SOURCE_DIR}/tests/quillo_full/displaytestfixture.cpp
  DEPS quillo_camera vorn_sdl GTest::gtest
  DEFINITIONS QUILLO_ARTEFACT_DIR="${CMAKE_BINARY_DIR}/artefacts")

# Where the homes of the tests are made, what a test finds in its home and
# what is kept of it.
vorn_test(vorn_testenvironment_test
  SOURCES ${PROJECT_SOURCE_DIR}/tests/vorn/testenvironment_test.cpp
  DEPS vorn_base
)
if(TARGET vorn_testenvironment_test)
  add_dependencies(vorn_testenvironment_test vorn_test_home)
  target_compile_definitions(vorn_testenvironment_test PRIVATE VORN_TEST_HOME_PROGRAM="$<TARGET_FILE:vorn_test_home>"
    VORN_TEST_BUILD_DIR="${CMAKE_BINARY_DIR}")
endif()

# Every test of the build runs in a home of its own: its command starts
# with vorn_test_home.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
vorn_add_test(NAME test_homes
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/test_homes_test.py ${CMAKE_CTEST_COMMAND} ${CMAKE_BINARY_DIR}
    $<TARGET_FILE:vorn_test_home>)
