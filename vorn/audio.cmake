# Sound: the SDL_mixer audio task ("sdl_mixer" for taskload), the music and
# effect players and the caches of loaded sounds.
if(NOT TARGET vorn_kernel)
  return()
endif()

find_package(PkgConfig REQUIRED)
if(NOT TARGET PkgConfig::SDL_MIXER)
  pkg_check_modules(SDL_MIXER REQUIRED IMPORTED_TARGET SDL_mixer)
endif()
if(NOT TARGET PkgConfig::SDL)
  pkg_check_modules(SDL REQUIRED IMPORTED_TARGET sdl)
endif()

vorn_library(vorn_audio
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/audio/audioformat.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/audio/sounddata.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/audio/musicplayer.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/audio/effectplayer.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/audio/audioconsoleimpl.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/audio/taskaudiosdlmixer.cpp
  DEPS vorn_kernel PkgConfig::SDL_MIXER PkgConfig::SDL
)

vorn_test(vorn_audio_test
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/audio/audiotestutils.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/audio/audioformat_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/audio/sounddata_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/audio/musicplayer_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/audio/effectplayer_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/audio/taskaudiosdlmixer_test.cpp
  DEPS vorn_audio
)
if(TARGET vorn_audio_test)
  set_property(TEST vorn_audio_test APPEND PROPERTY ENVIRONMENT
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/vorn/audio/lsan_suppressions.txt")
endif()
