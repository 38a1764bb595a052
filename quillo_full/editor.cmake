# The level editor's hands. The stroke painter erases pictures and drawings
# under the pointer (the editor and the island map use it).
vorn_library(quillo_strokepainter
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/strokepainter.cpp
  DEPS quillo_drawing quillo_geometry vorn_gfx vorn_utils
)

vorn_test(quillo_strokepainter_test WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/memorysurface.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/strokepainter_test.cpp
  DEPS quillo_strokepainter
)

# The editor's selection of several objects and its mouse controller.
vorn_library(quillo_editor
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/editormousecontroller.cpp
    ${CMAKE_CURRENT_LIST_DIR}/editorselection.cpp
  DEPS quillo_gameplay quillo_world quillo_strokepainter
)

vorn_test(quillo_editor_test
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/memorysurface.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/xml/xmltestutils.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/editormousecontroller_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/editorselection_test.cpp
  DEPS quillo_editor
)
if(TARGET quillo_editor_test)
  target_compile_definitions(quillo_editor_test PRIVATE QUILLO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
