# Sound: the SDL_mixer audio task ("sdl_mixer" for taskload), the music and
# effect players and the caches of loaded sounds.
if(NOT TARGET vorn_kernel)
  return()
endif()

vorn_pkg_config(SDL_MIXER SDL_mixer)
vorn_pkg_config(SDL sdl)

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
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan_suppressions.txt")
endif()

# End-to-end tests: the real program plays through the audio task on the
# dummy driver, with a preloaded library recording its calls into SDL_mixer.
if(VORN_TESTS AND EXISTS ${PROJECT_SOURCE_DIR}/vorn/main.cpp)
  vorn_preload_library(vorn_audio_mixer_trace
    SOURCES ${PROJECT_SOURCE_DIR}/tests/e2e/audio_mixer_trace.cpp
    LIBS PkgConfig::SDL_MIXER
  )
  foreach(audio_case playlist fades commands missing_files device_failure second_task)
    set(test_name e2e_audio_${audio_case})
    vorn_add_test(NAME ${test_name}
      COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/audio_${audio_case}.sh
        $<TARGET_FILE:quillo> $<TARGET_FILE:vorn_audio_mixer_trace> ${PROJECT_SOURCE_DIR})
    vorn_e2e_test_properties(${test_name} 120)
  endforeach()
endif()
