# Levels as players share them: level PNG pictures that carry the level with
# its checksum, the upload's share information and thumbnail; the
# installation's user id file; opening web pages in the browser.
vorn_library(quillo_sharing
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/levelpng.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shellopen.cpp
    ${CMAKE_CURRENT_LIST_DIR}/userid.cpp
  DEPS quillo_helpers vorn_sdl vorn_gfx vorn_xml vorn_utils
)

vorn_test(quillo_sharing_test
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/memorysurface.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/levelpng_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/shellopen_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/userid_test.cpp
  DEPS quillo_sharing
)
if(TARGET quillo_sharing_test)
  find_package(ZLIB REQUIRED)
  target_link_libraries(quillo_sharing_test PRIVATE ZLIB::ZLIB)
  target_compile_definitions(quillo_sharing_test PRIVATE QUILLO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
