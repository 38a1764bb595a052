# The rigid-body physics engine. Needs nothing of the engine but a log sink.
set(VORN_PHYSICS_DIR ${CMAKE_CURRENT_SOURCE_DIR}/physics/box2d/Source)

vorn_library(vorn_physics
  SOURCES
    ${VORN_PHYSICS_DIR}/Common/b2Settings.cpp
    ${VORN_PHYSICS_DIR}/Common/b2BlockPool.cpp
    ${VORN_PHYSICS_DIR}/Common/b2FrameStack.cpp
    ${VORN_PHYSICS_DIR}/Collision/b2PairManager.cpp
    ${VORN_PHYSICS_DIR}/Collision/b2BroadPhase.cpp
    ${VORN_PHYSICS_DIR}/Collision/b2CollideCircle.cpp
    ${VORN_PHYSICS_DIR}/Collision/b2CollidePoly.cpp
    ${VORN_PHYSICS_DIR}/Collision/b2Distance.cpp
    ${VORN_PHYSICS_DIR}/Collision/b2Queries.cpp
    ${VORN_PHYSICS_DIR}/Collision/Shapes/b2Shape.cpp
    ${VORN_PHYSICS_DIR}/Collision/Shapes/b2CircleShape.cpp
    ${VORN_PHYSICS_DIR}/Collision/Shapes/b2PolyShape.cpp
    ${VORN_PHYSICS_DIR}/Dynamics/b2Body.cpp
    ${VORN_PHYSICS_DIR}/Dynamics/b2ContactManager.cpp
    ${VORN_PHYSICS_DIR}/Dynamics/b2Island.cpp
    ${VORN_PHYSICS_DIR}/Dynamics/b2World.cpp
    ${VORN_PHYSICS_DIR}/Dynamics/b2WorldCallbacks.cpp
    ${VORN_PHYSICS_DIR}/Dynamics/Contacts/b2Contact.cpp
    ${VORN_PHYSICS_DIR}/Dynamics/Contacts/b2CircleContact.cpp
    ${VORN_PHYSICS_DIR}/Dynamics/Contacts/b2PolyAndCircleContact.cpp
    ${VORN_PHYSICS_DIR}/Dynamics/Contacts/b2PolyContact.cpp
    ${VORN_PHYSICS_DIR}/Dynamics/Contacts/b2ContactSolver.cpp
    ${VORN_PHYSICS_DIR}/Dynamics/Contacts/b2TimeOfImpact.cpp
    ${VORN_PHYSICS_DIR}/Dynamics/Joints/b2Joint.cpp
    ${VORN_PHYSICS_DIR}/Dynamics/Joints/b2RemoveCollisionJoint.cpp
    ${VORN_PHYSICS_DIR}/Dynamics/Joints/b2RevoluteJoint.cpp
    ${VORN_PHYSICS_DIR}/Dynamics/Joints/b2PrismaticJoint.cpp
    ${VORN_PHYSICS_DIR}/Dynamics/Joints/b2DistanceJoint.cpp
    ${VORN_PHYSICS_DIR}/Dynamics/Joints/b2PulleyJoint.cpp
    ${VORN_PHYSICS_DIR}/Dynamics/Joints/b2MouseJoint.cpp
    ${VORN_PHYSICS_DIR}/Dynamics/Joints/b2GearJoint.cpp
  DEPS vorn_base
)

set(VORN_PHYSICS_TESTS ${PROJECT_SOURCE_DIR}/tests/vorn/physics)

vorn_test(vorn_physics_common_test SOURCES ${VORN_PHYSICS_TESTS}/common_test.cpp DEPS vorn_physics)
vorn_test(vorn_physics_pairmanager_test SOURCES ${VORN_PHYSICS_TESTS}/pairmanager_test.cpp DEPS vorn_physics)
vorn_test(vorn_physics_broadphase_test SOURCES ${VORN_PHYSICS_TESTS}/broadphase_test.cpp DEPS vorn_physics)
vorn_test(vorn_physics_shape_test SOURCES ${VORN_PHYSICS_TESTS}/shape_test.cpp DEPS vorn_physics)
vorn_test(vorn_physics_collision_test
  SOURCES ${VORN_PHYSICS_TESTS}/collision_test.cpp ${VORN_PHYSICS_TESTS}/queries_test.cpp
  DEPS vorn_physics)
vorn_test(vorn_physics_body_test SOURCES ${VORN_PHYSICS_TESTS}/body_test.cpp DEPS vorn_physics)
vorn_test(vorn_physics_world_test SOURCES ${VORN_PHYSICS_TESTS}/world_test.cpp DEPS vorn_physics)
vorn_test(vorn_physics_joint_test SOURCES ${VORN_PHYSICS_TESTS}/joint_test.cpp DEPS vorn_physics)
vorn_test(vorn_physics_nonfinite_test SOURCES ${VORN_PHYSICS_TESTS}/nonfinite_test.cpp DEPS vorn_physics)

if(VORN_BENCHMARKS)
  add_executable(vorn_physics_benchmark ${PROJECT_SOURCE_DIR}/benchmarks/vorn/physics/physics_benchmark.cpp)
  target_compile_options(vorn_physics_benchmark PRIVATE ${VORN_WARNINGS})
  target_compile_definitions(vorn_physics_benchmark PRIVATE
    VORN_PHYSICS_SCENES="${PROJECT_SOURCE_DIR}/benchmarks/vorn/physics/scenes")
  target_include_directories(vorn_physics_benchmark PRIVATE ${PROJECT_SOURCE_DIR}/benchmarks)
  vorn_link_whole(vorn_physics_benchmark vorn_physics)
endif()

option(VORN_PHYSICS_YARDSTICK "Build the side-by-side physics yardstick (needs libbox2d-dev)" OFF)
if(VORN_BENCHMARKS AND VORN_PHYSICS_YARDSTICK)
  include(${PROJECT_SOURCE_DIR}/benchmarks/physics_yardstick/yardstick.cmake)
endif()
