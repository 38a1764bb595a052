# The option records (debug, gameplay, game) and their one owner.
vorn_library(quillo_options
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/options/globaloptions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/options/optionsgameplay.cpp
  DEPS quillo_camera
)
