# The client of the level-sharing service: HTTP transfers (libcurl), the web
# API with its worker threads, the cache of downloaded files and the MD5 form
# of passwords (libmd).
vorn_pkg_config(CURL libcurl)
vorn_pkg_config(MD libmd)
vorn_pkg_config(SDL sdl)

vorn_library(quillo_online
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/utils/curllibrary.cpp
    ${CMAKE_CURRENT_LIST_DIR}/utils/detachedworker.cpp
    ${CMAKE_CURRENT_LIST_DIR}/utils/httptransfer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/utils/md5hex.cpp
    ${CMAKE_CURRENT_LIST_DIR}/utils/webapi.cpp
    ${CMAKE_CURRENT_LIST_DIR}/utils/webfilecache.cpp
    ${CMAKE_CURRENT_LIST_DIR}/updatedownloadertask.cpp
  DEPS quillo_sharing quillo_helpers vorn_kernel vorn_xml vorn_utils PkgConfig::MD PkgConfig::SDL
)
# libcurl's headers only: the transfers open the library with the first of
# them (utils/curllibrary.cpp), so that starting the game loads neither it
# nor the libraries it needs.
target_include_directories(quillo_online PUBLIC $<TARGET_PROPERTY:PkgConfig::CURL,INTERFACE_INCLUDE_DIRECTORIES>)
target_compile_options(quillo_online PUBLIC $<TARGET_PROPERTY:PkgConfig::CURL,INTERFACE_COMPILE_OPTIONS>)
target_link_libraries(quillo_online PUBLIC ${CMAKE_DL_LIBS})

# Against the tests' own service (tests/quillo_full/utils/webtestserver.py)
# on a loopback port.
vorn_test(quillo_online_test
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/utils/webtestserver.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/xml/xmltestutils.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/utils/curllibrary_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/utils/httptransfer_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/utils/webapi_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/utils/webfilecache_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/quillo_full/updatedownloadertask_test.cpp
  DEPS quillo_online
)
if(TARGET quillo_online_test)
  target_compile_definitions(quillo_online_test PRIVATE QUILLO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()

# Starting the game does not load libcurl, directly or through a library.
if(VORN_TESTS AND EXISTS ${PROJECT_SOURCE_DIR}/vorn/main.cpp)
  vorn_add_test(NAME quillo_startup_libraries
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/quillo_full/utils/startup_libraries_test.sh $<TARGET_FILE:quillo>)
endif()

# End to end: the real program against the tests' own service, driven by
# xdotool on a virtual display; the snapshots are kept under
# artefacts/online/ in the build tree.
if(EXISTS ${PROJECT_SOURCE_DIR}/vorn/main.cpp AND TARGET vorn_opengl_snapshot AND TARGET vorn_display_probe)
  vorn_add_test(NAME e2e_online_play
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/online_play.sh
      $<TARGET_FILE:quillo> $<TARGET_FILE:vorn_opengl_snapshot> $<TARGET_FILE:vorn_display_probe>
      ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/artefacts/online)
  vorn_e2e_test_properties(e2e_online_play 900)
endif()

# What the online side reads from the player's folder and from the service
# (the account, the web cache's index, the user id, the replies, the update
# records, the server file) under libFuzzer; the target writes its own seeds.
vorn_fuzz_target(quillo_onlinefiles_fuzz RUN onlinefiles SEEDS quillo_onlinefiles_fuzz
  SOURCES ${PROJECT_SOURCE_DIR}/tests/fuzz/onlinefiles_fuzz.cpp
  DEPS quillo_gameflow
)
