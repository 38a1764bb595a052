# The side-by-side physics yardstick: the physics benchmark's scenes run on
# Box2D 2.4 (Debian's libbox2d-dev) through its public API. A measuring tool
# only, never part of the test run. It links Box2D and nothing of the engine:
# the two engines' class names clash.
find_package(box2d CONFIG QUIET)
if(TARGET box2d::box2d)
  set(VORN_YARDSTICK_BOX2D box2d::box2d)
else()
  find_path(VORN_BOX2D_INCLUDE_DIR box2d/box2d.h)
  find_library(VORN_BOX2D_LIBRARY box2d)
  if(NOT VORN_BOX2D_INCLUDE_DIR OR NOT VORN_BOX2D_LIBRARY)
    message(FATAL_ERROR "VORN_PHYSICS_YARDSTICK needs Box2D 2.4 (apt-get install libbox2d-dev)")
  endif()
  add_library(vorn_yardstick_box2d INTERFACE)
  target_include_directories(vorn_yardstick_box2d SYSTEM INTERFACE ${VORN_BOX2D_INCLUDE_DIR})
  target_link_libraries(vorn_yardstick_box2d INTERFACE ${VORN_BOX2D_LIBRARY})
  set(VORN_YARDSTICK_BOX2D vorn_yardstick_box2d)
endif()

add_executable(vorn_physics_yardstick ${PROJECT_SOURCE_DIR}/benchmarks/physics_yardstick/physics_yardstick.cpp)
target_compile_options(vorn_physics_yardstick PRIVATE ${VORN_WARNINGS})
target_compile_definitions(vorn_physics_yardstick PRIVATE
  VORN_PHYSICS_SCENES="${PROJECT_SOURCE_DIR}/benchmarks/vorn/physics/scenes")
# Only the benchmarks folder, for the shared scene reader: the engine's
# headers stay out of reach.
target_include_directories(vorn_physics_yardstick PRIVATE ${PROJECT_SOURCE_DIR}/benchmarks)
target_link_libraries(vorn_physics_yardstick PRIVATE ${VORN_YARDSTICK_BOX2D})

# Both engines on the same scenes, taking turns: `cmake --build . --target
# vorn_physics_compare`.
add_custom_target(vorn_physics_compare
  COMMAND ${PROJECT_SOURCE_DIR}/benchmarks/physics_yardstick/compare.sh
          $<TARGET_FILE:vorn_physics_benchmark> $<TARGET_FILE:vorn_physics_yardstick>
  DEPENDS vorn_physics_benchmark vorn_physics_yardstick
  USES_TERMINAL
  COMMENT "Timing the physics scenes on both engines")
