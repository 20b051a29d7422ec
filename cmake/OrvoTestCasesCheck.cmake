# Checks the listing of cmake/OrvoTestCases.cmake against a stand-in test program that prints a
# Google Test listing: plain, value-parameterised, typed and disabled cases, two zones; and the
# same listing registered one test per suite.
# cmake -DWORK=folder -P OrvoTestCasesCheck.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/listing.txt" "Running main() from gtest_main.cc
Suite.
  CaseA
  DISABLED_CaseB
Envio/Transporte.
  Posts/0  # GetParam() = 0
  Posts/httpIndy  # GetParam() = 1
Typed/0.  # TypeParam = int
  Works
")
# The program lists its cases only in the environment its cases get.
file(WRITE "${WORK}/program" "#!/bin/sh\n[ \"$A$B\" = 12 ] || { echo 'listed without the environment' >&2; exit 1; }\ncat '${WORK}/listing.txt'\n")
file(CHMOD "${WORK}/program" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
# Reads the file back as CTest would, with add_test and set_tests_properties recording.
set(found "")
function(add_test name program filter)
  set(filter_of_${name} "${filter}" PARENT_SCOPE)
endfunction()
function(set_tests_properties name)
  cmake_parse_arguments(PARSE_ARGV 1 P "" "PROPERTIES;WORKING_DIRECTORY;ENVIRONMENT;TIMEOUT;DISABLED;SKIP_REGULAR_EXPRESSION" "")
  if(DEFINED P_SKIP_REGULAR_EXPRESSION)
    # A case of its own reports its skip; a whole suite never does.
    if(NOT DEFINED filter_of_${name} OR filter_of_${name} MATCHES "\\.\\*$")
      message(FATAL_ERROR "${name}: a skip pattern on a test that is not one case")
    endif()
    return()
  endif()
  if(P_DISABLED)
    list(LENGTH found n)
    math(EXPR last "${n} - 1")
    list(GET found ${last} entry)
    if(NOT entry MATCHES "^([^|]*)\\|" OR NOT CMAKE_MATCH_1 STREQUAL name)
      message(FATAL_ERROR "${name}: disabled before it is registered")
    endif()
    list(REMOVE_AT found ${last})
    list(APPEND found "${entry}DISABLED")
  else()
    string(REGEX MATCH "^TZ=([^;]*)" zone "${P_ENVIRONMENT}")
    if(NOT P_ENVIRONMENT STREQUAL "TZ=${CMAKE_MATCH_1};A=1;B=2" OR NOT P_TIMEOUT EQUAL 5
       OR NOT P_WORKING_DIRECTORY STREQUAL WORK)
      message(FATAL_ERROR "${name}: environment '${P_ENVIRONMENT}', time-out '${P_TIMEOUT}'")
    endif()
    string(REPLACE "--gtest_filter=" "" filter "${filter_of_${name}}")
    list(APPEND found "${name}|${filter}|${CMAKE_MATCH_1}|")
  endif()
  set(found "${found}" PARENT_SCOPE)
endfunction()
# Lists the stand-in program with SPLIT `split` and compares what the file registers (name,
# filter, zone, disabled) with the expected entries.
function(check split)
  execute_process(COMMAND ${CMAKE_COMMAND} -DPROGRAM=${WORK}/program -DNAME=p -DOUTPUT=${WORK}/cases.cmake
    -DWORKING_DIR=${WORK} -DZONES=America/Sao_Paulo,UTC -DENVIRONMENT=A=1,B=2 -DTIMEOUT=5 -DSPLIT=${split}
    -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/OrvoTestCases.cmake RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the listing failed (${split})")
  endif()
  set(found "")
  include(${WORK}/cases.cmake)
  if(NOT found STREQUAL ARGN)
    string(REPLACE ";" "\n  " found "${found}")
    message(FATAL_ERROR "registered with SPLIT=${split}:\n  ${found}")
  endif()
endfunction()

check(case
  "p.Suite.CaseA|Suite.CaseA|America/Sao_Paulo|"
  "p.Suite.DISABLED_CaseB|Suite.DISABLED_CaseB|America/Sao_Paulo|DISABLED"
  "p.Envio/Transporte.Posts/0|Envio/Transporte.Posts/0|America/Sao_Paulo|"
  "p.Envio/Transporte.Posts/httpIndy|Envio/Transporte.Posts/httpIndy|America/Sao_Paulo|"
  "p.Typed/0.Works|Typed/0.Works|America/Sao_Paulo|"
  "p.Suite.CaseA [UTC]|Suite.CaseA|UTC|"
  "p.Suite.DISABLED_CaseB [UTC]|Suite.DISABLED_CaseB|UTC|DISABLED"
  "p.Envio/Transporte.Posts/0 [UTC]|Envio/Transporte.Posts/0|UTC|"
  "p.Envio/Transporte.Posts/httpIndy [UTC]|Envio/Transporte.Posts/httpIndy|UTC|"
  "p.Typed/0.Works [UTC]|Typed/0.Works|UTC|")
check(suite
  "p.Suite|Suite.*|America/Sao_Paulo|"
  "p.Envio/Transporte|Envio/Transporte.*|America/Sao_Paulo|"
  "p.Typed/0|Typed/0.*|America/Sao_Paulo|"
  "p.Suite [UTC]|Suite.*|UTC|"
  "p.Envio/Transporte [UTC]|Envio/Transporte.*|UTC|"
  "p.Typed/0 [UTC]|Typed/0.*|UTC|")
file(REMOVE_RECURSE "${WORK}")
