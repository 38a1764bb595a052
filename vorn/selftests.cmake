# The engine's built-in self-tests together, as the "unittest" task of the
# program runs them: every library that carries some is linked whole.
if(NOT TARGET vorn_ui OR NOT TARGET vorn_gfx_text)
  return()
endif()

vorn_test(vorn_selftests_test
  SOURCES ${PROJECT_SOURCE_DIR}/tests/vorn/tester/selftests_test.cpp
  DEPS vorn_kernel vorn_baseselftests vorn_xmlselftests vorn_utils vorn_gfx vorn_gfx_text vorn_ui
)
# The test finds the engine's source files from the repository's folder.
if(TARGET vorn_selftests_test)
  target_compile_definitions(vorn_selftests_test PRIVATE VORN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
