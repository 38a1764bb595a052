# User-interface widgets: the widget tree with its events, routing, focus and
# layout expressions, the desktop, windows, buttons, check boxes, sliders,
# text inputs, the console widget and the developer console window.
if(NOT TARGET vorn_gfx OR NOT TARGET vorn_kernel)
  return()
endif()

vorn_library(vorn_ui
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/event.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/widgetrouting.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/widgetspriteadapter.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/widgetzorder.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/widget.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/widgetgeometry.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/keyrepeatstate.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/desktopwidget.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/widgetfactory.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/buttonwidget.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/modifiedbuttonwidget.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/checkboxwidget.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/windowwidget.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/sliderwidget.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/textinputwidget.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/tests/cwidget_test.cpp
  DEPS vorn_gfx vorn_gfx_text vorn_input vorn_kernel vorn_utils
)

# The console parts draw with the paint library's fonts; the text input
# shows its text through text sprites.
if(TARGET vorn_paint)
  get_target_property(VORN_UI_PAINT_SOURCES vorn_paint SOURCES)
endif()
if("${VORN_UI_PAINT_SOURCES}" MATCHES "font.cpp")
  target_link_libraries(vorn_ui PUBLIC vorn_paint)
  target_sources(vorn_ui PRIVATE
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/loglistenerforconsole.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/lotsatextsprite.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/consolewidget.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/consolewindow.cpp)
  set(VORN_UI_CONSOLE_TESTS ${PROJECT_SOURCE_DIR}/tests/vorn/ui/console_test.cpp)
  if(TARGET vorn_gfx_text)
    target_compile_definitions(vorn_ui PRIVATE VORN_UI_HAS_TEXT_SPRITE=1)
    target_link_libraries(vorn_ui PUBLIC vorn_gfx_text)
    set(VORN_UI_TEXT_TESTS ${PROJECT_SOURCE_DIR}/tests/vorn/ui/textinput_test.cpp)
  endif()
endif()

# The "ui" task bridges the engine's keyboard and mouse to the desktop and
# pastes from the platform's clipboard; the "debug" task shows the frame rate
# and the developer console and records mouse input.
if(TARGET vorn_input AND TARGET PkgConfig::SDL AND TARGET PkgConfig::X11)
  target_sources(vorn_ui PRIVATE
    ${CMAKE_CURRENT_SOURCE_DIR}/taskui.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/x11clipboard.cpp)
  target_link_libraries(vorn_ui PUBLIC vorn_input vorn_eventbridge PkgConfig::SDL PkgConfig::X11)
  set(VORN_UI_TASK_TESTS ${PROJECT_SOURCE_DIR}/tests/vorn/taskui_test.cpp)
  vorn_test(vorn_ui_clipboard_test DISPLAY
    SOURCES ${PROJECT_SOURCE_DIR}/tests/vorn/ui/clipboard_display_test.cpp
    DEPS vorn_ui)
  if(VORN_UI_TEXT_TESTS)
    target_sources(vorn_ui PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/taskdebug.cpp)
    list(APPEND VORN_UI_TASK_TESTS ${PROJECT_SOURCE_DIR}/tests/vorn/taskdebug_test.cpp)
  endif()
endif()

vorn_test(vorn_ui_test
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/memorysurface.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/ui/widget_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/ui/routing_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/ui/controls_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/ui/slider_test.cpp
    ${VORN_UI_TEXT_TESTS}
    ${VORN_UI_CONSOLE_TESTS}
    ${VORN_UI_TASK_TESTS}
  DEPS vorn_ui
)
# The text input test reads the shipped widget files.
if(TARGET vorn_ui_test)
  target_compile_definitions(vorn_ui_test PRIVATE VORN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()

# End to end: the developer console under a virtual display, driven by real
# X11 key and pointer events.
if(TARGET vorn_opengl_snapshot AND TARGET vorn_opengl_snapshot_check AND TARGET vorn_gfx_text)
  vorn_add_test(NAME e2e_dev_console
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/dev_console.sh
      $<TARGET_FILE:quillo> $<TARGET_FILE:vorn_opengl_snapshot> $<TARGET_FILE:vorn_opengl_snapshot_check>
      ${PROJECT_SOURCE_DIR})
  vorn_e2e_test_properties(e2e_dev_console 200)

  # Every widget the engine draws from its own pictures, in a copy of the
  # program with a task that opens them; the screenshots are kept under
  # artefacts/widget_gallery/ in the build tree.
  get_property(vorn_all_libraries GLOBAL PROPERTY VORN_LIBRARIES)
  add_executable(vorn_widget_gallery ${PROJECT_SOURCE_DIR}/vorn/main.cpp ${PROJECT_SOURCE_DIR}/tests/e2e/widget_gallery.cpp)
  target_compile_options(vorn_widget_gallery PRIVATE ${VORN_WARNINGS})
  target_include_directories(vorn_widget_gallery PRIVATE ${PROJECT_SOURCE_DIR})
  vorn_link_whole(vorn_widget_gallery ${vorn_all_libraries})
  vorn_add_test(NAME e2e_widget_gallery
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/widget_gallery.sh
      $<TARGET_FILE:vorn_widget_gallery> $<TARGET_FILE:vorn_opengl_snapshot> $<TARGET_FILE:vorn_opengl_snapshot_check>
      ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/artefacts/widget_gallery)
  vorn_e2e_test_properties(e2e_widget_gallery 200)
endif()

# The developer console's redraw through the OpenGL back end (needs a display).
if(TARGET vorn_sdl AND VORN_UI_CONSOLE_TESTS)
  vorn_benchmark(vorn_ui_console_benchmark
    SOURCES ${PROJECT_SOURCE_DIR}/benchmarks/vorn/ui/console_redraw_benchmark.cpp
    DEPS vorn_ui vorn_sdl
  )
endif()
