# Lists the Google Test cases of one test program and writes a CTest file that registers each
# case as a test of its own. CTest runs this (through the include file orvo_add_tests makes)
# when it reads the tests, and only when the program is newer than the list; nothing runs the
# program at build time.
#
# cmake -DPROGRAM=exe -DNAME=prefix -DOUTPUT=file.cmake -DWORKING_DIR=dir -DZONES=z1,z2
#       -DENVIRONMENT=VAR=value,... -DTIMEOUT=s [-DSPLIT=suite] [-DLONG=case,...] -P OrvoTestCases.cmake
# SPLIT=suite registers one test per suite ("<name>.<Suite>", all its cases in one process)
# instead of one per case.
# (ZONES and ENVIRONMENT are comma-separated so that they pass as one argument.)

cmake_minimum_required(VERSION 3.25)

string(REPLACE "," ";" zones "${ZONES}")
string(REPLACE "," ";" environment "${ENVIRONMENT}")
string(REPLACE "," ";" long_cases "${LONG}")
list(GET zones 0 first_zone)

# The program lists its cases in the environment its cases run in (a case list may depend on
# the shared data, found through ORVO_SOURCE_DIR).
execute_process(COMMAND "${CMAKE_COMMAND}" -E env "TZ=${first_zone}" ${environment} "${PROGRAM}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIR}" OUTPUT_VARIABLE listing ERROR_VARIABLE errors
  RESULT_VARIABLE status TIMEOUT 120)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot list the test cases of ${PROGRAM} (${status}):\n${listing}${errors}")
endif()

# The listing: a suite per line ("Suite." or "Suite/0.  # TypeParam = ..."), its cases below it,
# indented ("  Case" or "  Case/1  # GetParam() = ..."). Brackets in names never reach CTest's
# files unquoted: every name is written as a bracket argument.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(cases "")
set(suite "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "[ ]*#.*$" "" line "${line}")
  if(line MATCHES "^  +([^ ]+)$" AND SPLIT STREQUAL "suite")
    list(APPEND cases "${suite}")
    list(REMOVE_DUPLICATES cases)
  elseif(line MATCHES "^  +([^ ]+)$")
    list(APPEND cases "${suite}.${CMAKE_MATCH_1}")
  elseif(line MATCHES "^([^ ]+)\\.$")
    set(suite "${CMAKE_MATCH_1}")
  endif()
endforeach()
if(NOT cases)
  message(FATAL_ERROR "${PROGRAM} lists no test case:\n${listing}")
endif()

set(script "")
foreach(zone IN LISTS zones)
  set(suffix "")
  if(NOT zone STREQUAL first_zone)
    set(suffix " [${zone}]")
  endif()
  set(env "TZ=${zone}")
  foreach(variable IN LISTS environment)
    string(APPEND env ";${variable}")
  endforeach()
  foreach(case IN LISTS cases)
    set(test "${NAME}.${case}${suffix}")
    set(filter "${case}")
    if(SPLIT STREQUAL "suite")
      set(filter "${case}.*")
    endif()
    string(APPEND script
      "add_test([==[${test}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${filter}]==] --gtest_brief=1)\n"
      "set_tests_properties([==[${test}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIR}]==]"
      " ENVIRONMENT [==[${env}]==] TIMEOUT ${TIMEOUT})\n")
    # A case that skips itself (GTEST_SKIP) is reported by CTest as skipped, not as passed. Not for
    # a test that runs a whole suite: CTest's skip would also hide a failed case beside the skipped
    # one.
    if(NOT SPLIT STREQUAL "suite")
      string(APPEND script
        "set_tests_properties([==[${test}]==] PROPERTIES SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==])\n")
    endif()
    foreach(long_case IN LISTS long_cases)
      if(case MATCHES "(^|\\.)${long_case}(\\.|$)")
        string(APPEND script "set_tests_properties([==[${test}]==] PROPERTIES COST 1000)\n")
      endif()
    endforeach()
    if(case MATCHES "(^|\\.)DISABLED_")
      string(APPEND script "set_tests_properties([==[${test}]==] PROPERTIES DISABLED TRUE)\n")
    endif()
  endforeach()
endforeach()
file(WRITE "${OUTPUT}" "${script}")
