# Checks the listing of cmake/OrvoTestCases.cmake against a stand-in test program that prints a
# Google Test listing: plain, value-parameterised, typed and disabled cases, two zones.
# cmake -DWORK=folder -P OrvoTestCasesCheck.cmake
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
file(WRITE "${WORK}/program" "#!/bin/sh\ncat '${WORK}/listing.txt'\n")
file(CHMOD "${WORK}/program" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
execute_process(COMMAND ${CMAKE_COMMAND} -DPROGRAM=${WORK}/program -DNAME=p -DOUTPUT=${WORK}/cases.cmake
  -DWORKING_DIR=${WORK} -DZONES=America/Sao_Paulo,UTC -DENVIRONMENT=A=1,B=2 -DTIMEOUT=5
  -P ${CMAKE_CURRENT_LIST_DIR}/OrvoTestCases.cmake RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the listing failed")
endif()

# Each test the file must register: its name, its filter, its zone, and whether it is disabled.
set(expected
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

# Reads the file back as CTest would, with add_test and set_tests_properties recording.
set(found "")
function(add_test name program filter)
  set(filter_of_${name} "${filter}" PARENT_SCOPE)
endfunction()
function(set_tests_properties name)
  cmake_parse_arguments(PARSE_ARGV 1 P "" "PROPERTIES;WORKING_DIRECTORY;ENVIRONMENT;TIMEOUT;DISABLED" "")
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
include(${WORK}/cases.cmake)
if(NOT found STREQUAL expected)
  string(REPLACE ";" "\n  " found "${found}")
  message(FATAL_ERROR "registered:\n  ${found}")
endif()
file(REMOVE_RECURSE "${WORK}")
