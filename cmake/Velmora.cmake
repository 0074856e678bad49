# Helpers shared by every folder's CMakeLists.txt.
include_guard(GLOBAL)

# One library per folder: every .cpp of the folder but a program's main.cpp,
# so adding a file needs no edit here. LIBS are linked publicly.
function(velmora_library target)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT sources)
    # A folder whose code has not come yet still gives its target, so the
    # folders above can link it already.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_LIBS})
    return()
  endif()
  add_library(${target} STATIC ${sources} ${headers})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_LIBS})
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
endfunction()

# One GoogleTest program per test folder; every test of it gets LABELS
# (unit, peer or gui). Tests are discovered when ctest runs, so a build does
# not have to start every test program. A unit program also runs whole, all
# its tests in one process, as the test "whole:<program>" (labels unit and
# whole): its tests must not lean on running alone.
function(velmora_test target)
  cmake_parse_arguments(ARG "" "" "LIBS;LABELS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock velmora_test_main)
  set_target_properties(${target} PROPERTIES AUTOMOC ON
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # The bound is for a test that hangs: the longest (25 starts of both
  # programs) took 293 s under the sanitizers beside a load of 26. Listing
  # a sanitized program's tests took over 5 s beside a load of 30.
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    PROPERTIES LABELS "${ARG_LABELS}" TIMEOUT 900
      SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
  if("unit" IN_LIST ARG_LABELS)
    add_test(NAME whole:${target} COMMAND ${target} WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(whole:${target} PROPERTIES LABELS "unit;whole" TIMEOUT 900)
  endif()
endfunction()
