# Levels as players share them: level PNG pictures that carry the level with
# its checksum, the upload's share information and thumbnail; the
# installation's user id file; opening web pages in the browser.
vorn_library(quillo_sharing
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/levelpng.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shellopen.cpp
    ${CMAKE_CURRENT_LIST_DIR}/userid.cpp
  DEPS quillo_world quillo_drawing quillo_helpers vorn_sdl vorn_gfx vorn_xml vorn_utils
)

vorn_test(quillo_sharing_test
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/memorysurface.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/levelpng_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/shellopen_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/userid_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/filesystem/filecalls.cpp
  DEPS quillo_sharing
)
if(TARGET quillo_sharing_test)
  find_package(ZLIB REQUIRED)
  target_link_libraries(quillo_sharing_test PRIVATE ZLIB::ZLIB)
  target_compile_definitions(quillo_sharing_test PRIVATE QUILLO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()

# A level of the physics task saved as a level PNG and read back, from the
# repository's folder so that the game's sprite, drawing and brush files are
# found.
vorn_test(quillo_levelpngsave_test WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/memorysurface.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/xml/xmltestutils.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/levelpngsave_test.cpp
  DEPS quillo_sharing
)
if(TARGET quillo_levelpngsave_test)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/artefacts)
  target_compile_definitions(quillo_levelpngsave_test PRIVATE QUILLO_ARTEFACT_DIR="${CMAKE_BINARY_DIR}/artefacts")
endif()

# The level PNG readers under libFuzzer, with the program that writes its
# seeds from level files.
if(VORN_FUZZ)
  find_package(ZLIB REQUIRED)
  add_executable(quillo_levelpng_fuzz_seeds ${PROJECT_SOURCE_DIR}/tests/fuzz/levelpng_fuzz_seeds.cpp)
  target_include_directories(quillo_levelpng_fuzz_seeds PRIVATE ${PROJECT_SOURCE_DIR})
  vorn_link_whole(quillo_levelpng_fuzz_seeds quillo_sharing)
  target_link_libraries(quillo_levelpng_fuzz_seeds PRIVATE ZLIB::ZLIB)
endif()
vorn_fuzz_target(quillo_levelpng_fuzz RUN levelpng SEEDS quillo_levelpng_fuzz_seeds
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/fuzz/levelpng_fuzz.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/gfx/memorysurface.cpp
  DEPS quillo_sharing
)
if(TARGET quillo_levelpng_fuzz)
  target_link_libraries(quillo_levelpng_fuzz PRIVATE ZLIB::ZLIB)
endif()

# Reading a level PNG side by side with plain libpng and pugixml (opt-in,
# Release build; run from the source folder).
option(QUILLO_LEVELPNG_YARDSTICK "Build the side-by-side level PNG yardstick (needs libpugixml-dev)" OFF)
if(VORN_BENCHMARKS AND QUILLO_LEVELPNG_YARDSTICK)
  include(${PROJECT_SOURCE_DIR}/benchmarks/levelpng_yardstick/yardstick.cmake)
endif()
