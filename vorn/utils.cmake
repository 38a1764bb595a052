# Engine utilities: colour, calculator, signals and slots with named slots,
# random numbers, math helpers, directory listing, the string scrambler,
# localisation and the profiler.
vorn_library(vorn_utils
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/calculator/infixtopostfix.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/calculator/tests/ccalculator_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/calculator/tests/cinfixtopostfix_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/calculator/tests/cpostfix_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/cipher/stringcipher.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/color/tests/ccolor_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/directory/directorylisting.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/localization/localization.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/math/mathutils.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/math/tests/caverager_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/math/tests/cstatisticshelper_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/math/tests/cvector2_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/math/tests/math_utils_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/math/tests/point_inside_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/profiler/profiler.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/profiler/profilehandler.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/profiler/tests/cprofiler_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/random/tests/random_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/random/random.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/signalslot/signal.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/signalslot/slotconnection.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/signalslot/slotfactory.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/signalslot/slottarget.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/signalslot/slotxml.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/signalslot/tests/cssobject_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/utils/signalslot/tests/signalslot_test.cpp
  DEPS vorn_xml vorn_kernel
)

vorn_test(vorn_utils_test
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/builtin_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/calculator/calculator_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/cipher/stringcipher_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/color/color_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/directory/directorylisting_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/localization/localization_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/math/mathutils_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/profiler/profiler_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/signalslot/namedslot_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/vorn/utils/signalslot/signal_test.cpp
  DEPS vorn_utils
)

# Random numbers in a program of their own: one test needs to run before
# anything has drawn from RandomInt.
vorn_test(vorn_utils_random_test
  SOURCES ${PROJECT_SOURCE_DIR}/tests/vorn/utils/random/random_test.cpp
  DEPS vorn_utils
)
