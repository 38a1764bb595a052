# End-to-end tests: the real quillo program runs a start script in a home of
# its own; each case folder under tests/e2e/cases holds the script and the
# log lines it must leave. A case that opens a window runs on a virtual
# display of its own, awaited with the display probe (built with the OpenGL
# back end).
if(EXISTS ${PROJECT_SOURCE_DIR}/vorn/main.cpp)
  file(GLOB e2e_cases LIST_DIRECTORIES true ${PROJECT_SOURCE_DIR}/tests/e2e/cases/*)
  foreach(case_dir IN LISTS e2e_cases)
    if(IS_DIRECTORY ${case_dir})
      get_filename_component(case_name ${case_dir} NAME)
      set(test_name e2e_${case_name})
      vorn_add_test(NAME ${test_name}
        COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/run_quillo.sh $<TARGET_FILE:quillo> ${case_dir}
          $<$<TARGET_EXISTS:vorn_display_probe>:$<TARGET_FILE:vorn_display_probe>>)
      vorn_e2e_test_properties(${test_name} 120)
    endif()
  endforeach()
endif()

# pause_menu_in_place (e2e_lib.sh) against a stand-in for the program that
# answers its snapshot requests with frames of the pause menu on its way
# and at rest.
vorn_add_test(NAME e2e_pause_menu_in_place
  COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/pause_menu_in_place.sh ${PROJECT_SOURCE_DIR})
vorn_e2e_test_properties(e2e_pause_menu_in_place 120)
