# orvo_library(NAME name [DIR dir] [DEPS targets...] [TEST_DEPS targets...] [ZONES zones...])
#
# One static library per folder: every .cpp below the folder is a source except
# the tests (*_test.cpp) and benchmarks (*_bench.cpp). The tests of the folder
# make one test program whose cases are registered with CTest one by one (see
# orvo_add_tests); the benchmarks make one benchmark program when ORVO_BENCHMARKS
# is on. Sources are globbed so that adding a unit needs no edit here.
# GCC 12 reports false -Wrestrict findings inside std::string at -O3 (Release builds of the benchmarks).
set(ORVO_WARNINGS -Wall -Wextra -Werror $<$<CONFIG:Release>:-Wno-restrict>)

# The test PKI (tests/support/make_test_pki.sh) is made once at build time into this folder
# (tests/support); every test case finds it through ORVO_TEST_PKI.
set(ORVO_TEST_PKI_DIR ${PROJECT_BINARY_DIR}/test-pki)

# The time zone test cases run under unless their folder names others.
set(ORVO_TEST_ZONES America/Sao_Paulo)

# One CTest test per test case (each case in a process of its own), or per suite (the cases of a
# suite in one process: fewer program starts, which cost about 0.1 s of CPU each here).
set(ORVO_TEST_SPLIT case CACHE STRING "One CTest test per Google Test case or per suite (case, suite)")
set_property(CACHE ORVO_TEST_SPLIT PROPERTY STRINGS case suite)

# orvo_add_tests(TARGET program NAME name [ZONES zones...])
#
# Registers every Google Test case of `program` as a CTest test of its own, named
# "<name>.<Suite>.<Case>", so CTest spreads the cases over the cores and names a
# failing one (with ORVO_TEST_SPLIT=suite: every suite, "<name>.<Suite>"). The cases
# are listed when CTest reads its tests (cmake/OrvoTestCases.cmake, again only after
# the program or this registration changed), never at build time. Each case runs with
# the run's environment: the time zone, the repository root and the shared test PKI.
# With more than one zone every case runs once per zone; the cases of the zones after
# the first carry the zone after their name ("... [UTC]").
function(orvo_add_tests)
  cmake_parse_arguments(T "" "TARGET;NAME" "ZONES;LONG" ${ARGN})
  if(NOT T_ZONES)
    set(T_ZONES ${ORVO_TEST_ZONES})
  endif()
  string(REPLACE ";" "," zones "${T_ZONES}")
  # LONG names cases (or suites) that take far longer than the rest: CTest starts them first
  # even before it has timed a run, so they do not end up alone at the end of a parallel run.
  string(REPLACE ";" "," long "${T_LONG}")
  set(cases_file ${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_cases.cmake)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_cases_include.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT
"if(NOT EXISTS [==[$<TARGET_FILE:${T_TARGET}>]==])
  # not built yet: one test that says so, as CTest does for a missing program
  add_test([==[${T_NAME}_NOT_BUILT]==] [==[${T_NAME}_NOT_BUILT]==])
  return()
endif()
if(NOT EXISTS [==[${cases_file}]==] OR
   NOT [==[${cases_file}]==] IS_NEWER_THAN [==[$<TARGET_FILE:${T_TARGET}>]==] OR
   NOT [==[${cases_file}]==] IS_NEWER_THAN [==[${include_file}]==] OR
   NOT [==[${cases_file}]==] IS_NEWER_THAN [==[${PROJECT_SOURCE_DIR}/cmake/OrvoTestCases.cmake]==])
  execute_process(COMMAND [==[${CMAKE_COMMAND}]==]
    [==[-DPROGRAM=$<TARGET_FILE:${T_TARGET}>]==] [==[-DNAME=${T_NAME}]==] [==[-DOUTPUT=${cases_file}]==]
    [==[-DWORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}]==] [==[-DZONES=${zones}]==]
    [==[-DENVIRONMENT=ORVO_SOURCE_DIR=${PROJECT_SOURCE_DIR},ORVO_TEST_PKI=${ORVO_TEST_PKI_DIR}]==]
    -DTIMEOUT=1200 [==[-DSPLIT=${ORVO_TEST_SPLIT}]==] [==[-DLONG=${long}]==] -P [==[${PROJECT_SOURCE_DIR}/cmake/OrvoTestCases.cmake]==]
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR [==[the test cases of ${T_TARGET} could not be listed]==])
  endif()
endif()
include([==[${cases_file}]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

function(orvo_library)
  cmake_parse_arguments(A "" "NAME;DIR" "DEPS;TEST_DEPS;EXCLUDE;ZONES" ${ARGN})
  if(NOT A_DIR)
    set(A_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB_RECURSE all_sources CONFIGURE_DEPENDS ${A_DIR}/*.cpp)
  set(lib_sources)
  set(test_sources)
  set(bench_sources)
  foreach(src IN LISTS all_sources)
    set(skip FALSE)
    foreach(ex IN LISTS A_EXCLUDE)
      if(src MATCHES "^${CMAKE_CURRENT_SOURCE_DIR}/${ex}/")
        set(skip TRUE)
      endif()
    endforeach()
    if(skip)
      continue()
    endif()
    if(src MATCHES "_test\\.cpp$")
      list(APPEND test_sources ${src})
    elseif(src MATCHES "_bench\\.cpp$")
      list(APPEND bench_sources ${src})
    else()
      list(APPEND lib_sources ${src})
    endif()
  endforeach()

  if(lib_sources)
    add_library(${A_NAME} STATIC ${lib_sources})
    target_include_directories(${A_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_options(${A_NAME} PRIVATE ${ORVO_WARNINGS})
    target_link_libraries(${A_NAME} PUBLIC ${A_DEPS})
  else()
    add_library(${A_NAME} INTERFACE)
    target_include_directories(${A_NAME} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${A_NAME} INTERFACE ${A_DEPS})
  endif()

  if(test_sources)
    add_executable(${A_NAME}_tests ${test_sources})
    # Test programs are compiled without optimisation: they are half of a clean build and
    # their speed is the libraries' (which stay optimised).
    target_compile_options(${A_NAME}_tests PRIVATE ${ORVO_WARNINGS} -O0)
    target_link_libraries(${A_NAME}_tests PRIVATE ${A_NAME} orvo_test_support ${A_TEST_DEPS}
                          GTest::gtest GTest::gmock GTest::gtest_main)
    orvo_add_tests(TARGET ${A_NAME}_tests NAME ${A_NAME} ZONES ${A_ZONES})
  endif()

  if(ORVO_BENCHMARKS AND bench_sources)
    add_executable(${A_NAME}_bench ${bench_sources})
    target_link_libraries(${A_NAME}_bench PRIVATE ${A_NAME} benchmark::benchmark benchmark::benchmark_main)
  endif()
endfunction()
