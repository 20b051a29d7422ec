# orvo_library(NAME name [DIR dir] [DEPS targets...] [TEST_DEPS targets...])
#
# One static library per folder: every .cpp below the folder is a source except
# the tests (*_test.cpp) and benchmarks (*_bench.cpp). The tests of the folder
# make one test program, registered with CTest; the benchmarks make one benchmark
# program when ORVO_BENCHMARKS is on. Sources are globbed so that adding a unit
# needs no edit here.
# GCC 12 reports false -Wrestrict findings inside std::string at -O3 (Release builds of the benchmarks).
set(ORVO_WARNINGS -Wall -Wextra -Werror $<$<CONFIG:Release>:-Wno-restrict>)

function(orvo_library)
  cmake_parse_arguments(A "" "NAME;DIR" "DEPS;TEST_DEPS;EXCLUDE" ${ARGN})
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
    add_test(NAME ${A_NAME} COMMAND ${A_NAME}_tests --gtest_brief=1)
    set_tests_properties(${A_NAME} PROPERTIES
      ENVIRONMENT "TZ=America/Sao_Paulo;ORVO_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
      TIMEOUT 1200)
  endif()

  if(ORVO_BENCHMARKS AND bench_sources)
    add_executable(${A_NAME}_bench ${bench_sources})
    target_link_libraries(${A_NAME}_bench PRIVATE ${A_NAME} benchmark::benchmark benchmark::benchmark_main)
  endif()
endfunction()
