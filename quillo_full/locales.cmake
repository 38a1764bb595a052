# The texts the player sees, by key, in the installed languages.
vorn_library(quillo_locales
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/locales.cpp
  DEPS quillo_options vorn_xml vorn_utils vorn_kernel
)

# The locales in installation folders of the test's own, and the shipped
# English texts against what the game asks for.
vorn_test(quillo_locales_test
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/xml/xmltestutils.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/locales_test.cpp
  DEPS quillo_locales vorn_console
)
if(TARGET quillo_locales_test)
  target_compile_definitions(quillo_locales_test PRIVATE QUILLO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
