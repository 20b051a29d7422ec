# orvo_library(NAME name [DIR dir] [DEPS targets...] [TEST_DEPS targets...] [ZONES zones...])
#
# One static library per folder: every .cpp below the folder is a source except
# the tests (*_test.cpp) and benchmarks (*_bench.cpp). The tests of the folder
# make one test program whose cases are registered with CTest one by one (see
# orvo_add_tests); the benchmarks make one benchmark program when ORVO_BENCHMARKS
# is on. Sources are globbed so that adding a unit needs no edit here.
# GCC 12 reports false -Wrestrict findings inside std::string at -O3 (Release builds of the benchmarks).
set(ORVO_WARNINGS -Wall -Wextra -Werror $<$<CONFIG:Release>:-Wno-restrict>)
# Every function of the libraries in a section of its own, so that the program's link can place
# the code its start runs together (monitor/CMakeLists.txt, monitor/ordem_do_inicio.txt).
set(ORVO_FUNCOES_EM_SECOES -ffunction-sections)
if(ORVO_FUZZ)
  # clang's warnings differ from the ones the code is kept clean of (GCC).
  list(REMOVE_ITEM ORVO_WARNINGS -Werror)
endif()

# A clean build on two cores stays short:
# - unity build: the sources of each library and of each test program are compiled in batches, one
#   generated file per batch that includes its sources (headers parsed and templates instantiated
#   once per batch instead of once per source). A batch file names its sources by their path
#   under the repository, so it is the same in every clone and ccache serves one clone's objects
#   to another. Names private to a source (anonymous namespace, static) must not clash within its
#   library: a clash is a compile error, fixed by naming the helper after what it does or by
#   sharing it, or else by naming the source in cmake/OrvoUnityAlone.cmake (compiled on its own).
#   ORVO_UNITY_BUILD=OFF compiles every source on its own (for tools that want a compile command
#   per source).
# - precompiled headers: the test framework and the standard headers every test program includes
#   are compiled once for all test programs (orvo_test_pch).
option(ORVO_UNITY_BUILD "Compile the sources of each library and test program in batches" ON)
# The sources that are compiled on their own (by file name, wherever they are).
include(${CMAKE_CURRENT_LIST_DIR}/OrvoUnityAlone.cmake)
set(ORVO_UNITY_BATCH 8 CACHE STRING "Sources per unity batch")
option(ORVO_PCH "Precompiled headers for the test programs" ON)

# The headers of the test programs' precompiled header: the test framework and the heavy standard
# headers.
set(ORVO_TEST_PCH_HEADERS
  <gtest/gtest.h> <gmock/gmock.h>
  <algorithm> <chrono> <cstdint> <cstdlib> <cstring> <filesystem> <fstream> <functional> <map>
  <memory> <mutex> <optional> <set> <sstream> <string> <string_view> <thread> <unordered_map>
  <utility> <vector>)

# orvo_escrever_se_mudou(file content): writes `content` to the generated `file` only when it
# holds something else, so that what is built from it is not built again at every configure.
function(orvo_escrever_se_mudou arquivo conteudo)
  set(anterior "")
  if(EXISTS ${arquivo})
    file(READ ${arquivo} anterior)
  endif()
  if(NOT anterior STREQUAL conteudo)
    file(WRITE ${arquivo} "${conteudo}")
  endif()
endfunction()

# orvo_unity_sources(OUT var TARGET name SOURCES files...)
#
# The sources to compile for `name`: with ORVO_UNITY_BUILD, batch files of ORVO_UNITY_BATCH
# sources each (a batch file is rewritten only when its list changes, so an unchanged batch is not
# rebuilt); else the sources themselves.
function(orvo_unity_sources)
  cmake_parse_arguments(U "" "OUT;TARGET" "SOURCES" ${ARGN})
  if(NOT ORVO_UNITY_BUILD)
    set(${U_OUT} ${U_SOURCES} PARENT_SCOPE)
    return()
  endif()
  set(batches "")
  set(alone "")
  set(batched "")
  foreach(src IN LISTS U_SOURCES)
    get_filename_component(name ${src} NAME)
    if(name IN_LIST ORVO_UNITY_ALONE)
      list(APPEND alone ${src})
    else()
      list(APPEND batched ${src})
    endif()
  endforeach()
  set(content "")
  set(count 0)
  list(LENGTH batched remaining)
  foreach(src IN LISTS batched)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${src})
    string(APPEND content "#include <${rel}>\n")
    math(EXPR count "${count} + 1")
    math(EXPR remaining "${remaining} - 1")
    if(count EQUAL ORVO_UNITY_BATCH OR remaining EQUAL 0)
      list(LENGTH batches n)
      set(batch ${CMAKE_CURRENT_BINARY_DIR}/${U_TARGET}_unity/batch_${n}.cpp)
      orvo_escrever_se_mudou(${batch} "${content}")
      list(APPEND batches ${batch})
      set(content "")
      set(count 0)
    endif()
  endforeach()
  # The batched sources stay in the target (not compiled) so that editors list them.
  set_source_files_properties(${batched} PROPERTIES HEADER_FILE_ONLY ON)
  set(${U_OUT} ${batches} ${batched} ${alone} PARENT_SCOPE)
endfunction()

# The options every test program shares (orvo_test_program) and the target whose precompiled
# header they all use, compiled once with exactly those options.
set(ORVO_TEST_OPTIONS ${ORVO_WARNINGS} -O0 -pthread)
if(ORVO_PCH)
  set(main ${PROJECT_BINARY_DIR}/orvo_test_pch_main.cpp)
  if(NOT EXISTS ${main})
    file(WRITE ${main} "int main() { return 0; }\n")
  endif()
  add_executable(orvo_test_pch ${main})
  target_compile_options(orvo_test_pch PRIVATE ${ORVO_TEST_OPTIONS})
  target_link_libraries(orvo_test_pch PRIVATE GTest::gtest GTest::gmock Threads::Threads)
  target_precompile_headers(orvo_test_pch PRIVATE ${ORVO_TEST_PCH_HEADERS})
endif()

# orvo_unity_options(target): what a batch of sources needs beside the options of its sources.
function(orvo_unity_options target)
  if(ORVO_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # A member of a class whose type has internal linkage is no fault in a batch file: GCC warns
    # because the class is defined in an included file (the source), not in the file compiled.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# orvo_test_program(target): the options of a test program: no optimisation (test programs are
# half of a clean build and their speed is the libraries', which stay optimised), the warnings,
# and the precompiled header of orvo_test_pch.
function(orvo_test_program target)
  target_compile_options(${target} PRIVATE ${ORVO_TEST_OPTIONS})
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gmock Threads::Threads)
  orvo_unity_options(${target})
  if(ORVO_PCH)
    # A precompiled header that cannot be used is an error, never a silently slower build.
    target_compile_options(${target} PRIVATE -Winvalid-pch)
    target_precompile_headers(${target} REUSE_FROM orvo_test_pch)
  endif()
endfunction()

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

# orvo_bench_program(name sources...): the benchmark program `name` of `make bench`
# (ORVO_BENCHMARKS); in every other build the same sources compiled only, with the tests' warnings
# and unoptimised (an object library of that name, never linked or run), so that a benchmark that
# no longer compiles fails the build of `make test`. What a folder adds to `name` (its libraries,
# their include folders and definitions) reaches both.
function(orvo_bench_program name)
  if(ORVO_BENCHMARKS)
    add_executable(${name} ${ARGN})
    target_link_libraries(${name} PRIVATE benchmark::benchmark benchmark::benchmark_main)
  else()
    add_library(${name} OBJECT ${ARGN})
    target_compile_options(${name} PRIVATE ${ORVO_WARNINGS} -O0 -g0)
    target_link_libraries(${name} PRIVATE benchmark::benchmark)
  endif()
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
    orvo_unity_sources(OUT lib_sources TARGET ${A_NAME} SOURCES ${lib_sources})
    add_library(${A_NAME} STATIC ${lib_sources})
    target_include_directories(${A_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_options(${A_NAME} PRIVATE ${ORVO_WARNINGS} ${ORVO_FUNCOES_EM_SECOES})
    orvo_unity_options(${A_NAME})
    target_link_libraries(${A_NAME} PUBLIC ${A_DEPS})
  else()
    add_library(${A_NAME} INTERFACE)
    target_include_directories(${A_NAME} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${A_NAME} INTERFACE ${A_DEPS})
  endif()

  if(test_sources)
    orvo_unity_sources(OUT test_sources TARGET ${A_NAME}_tests SOURCES ${test_sources})
    add_executable(${A_NAME}_tests ${test_sources})
    orvo_test_program(${A_NAME}_tests)
    target_link_libraries(${A_NAME}_tests PRIVATE ${A_NAME} orvo_test_support ${A_TEST_DEPS}
                          GTest::gtest GTest::gmock GTest::gtest_main)
    orvo_add_tests(TARGET ${A_NAME}_tests NAME ${A_NAME} ZONES ${A_ZONES})
  endif()

  if(bench_sources)
    orvo_bench_program(${A_NAME}_bench ${bench_sources})
    target_link_libraries(${A_NAME}_bench PRIVATE ${A_NAME})
  endif()
endfunction()

# orvo_nome_de_execucao(var cache_var library): sets `var` to the run-time name (SONAME, e.g.
# "libcurl.so.4") of the library `library` the build finds, which is the name the program loader
# would have looked for; `cache_var` keeps the path found.
function(orvo_nome_de_execucao var cache_var library)
  find_library(${cache_var} NAMES ${library} REQUIRED)
  get_filename_component(arquivo ${${cache_var}} REALPATH)
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${arquivo} OUTPUT_VARIABLE cabecalho RESULT_VARIABLE status)
  string(REGEX MATCH "SONAME +([^ \n]+)" achado "${cabecalho}")
  if(NOT status EQUAL 0 OR NOT CMAKE_MATCH_1)
    message(FATAL_ERROR "the run-time name (SONAME) of ${arquivo} could not be read")
  endif()
  set(${var} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

# orvo_sob_demanda(TARGET target [HEADERS imported_targets...] LIBRARIES KEY name [KEY name...])
#
# `target` calls system libraries through functions that open them on first use
# (platform/dynlib) instead of being linked with them, so that the monitor starts without
# loading them: it gets the libraries' headers (include folders, options and definitions of the
# imported targets in HEADERS, for it and for what links it) and, for each KEY and library
# name, the definition ORVO_SO_<KEY>="<run-time name>" (the SONAME of the library the build
# finds, e.g. "libcurl.so.4", which is the name the program loader would have looked for).
function(orvo_sob_demanda)
  cmake_parse_arguments(S "" "TARGET" "HEADERS;LIBRARIES" ${ARGN})
  # (read here: an imported target is known only in the folder that found it)
  foreach(imported IN LISTS S_HEADERS)
    get_target_property(pastas ${imported} INTERFACE_INCLUDE_DIRECTORIES)
    get_target_property(opcoes ${imported} INTERFACE_COMPILE_OPTIONS)
    get_target_property(definicoes ${imported} INTERFACE_COMPILE_DEFINITIONS)
    if(pastas)
      target_include_directories(${S_TARGET} SYSTEM PUBLIC ${pastas})
    endif()
    if(opcoes)
      target_compile_options(${S_TARGET} PUBLIC ${opcoes})
    endif()
    if(definicoes)
      target_compile_definitions(${S_TARGET} PUBLIC ${definicoes})
    endif()
  endforeach()
  set(pares ${S_LIBRARIES})
  while(pares)
    list(POP_FRONT pares chave nome)
    orvo_nome_de_execucao(soname ORVO_BIBLIOTECA_${chave} ${nome})
    target_compile_definitions(${S_TARGET} PRIVATE ORVO_SO_${chave}="${soname}")
  endwhile()
endfunction()

# orvo_biblioteca_sob_demanda(NAME target KEY key (LIBRARY name | FILE path) SYMBOLS list
#                             [LINKED libraries...])
#
# A static library `target` that stands for a whole system library: for each function named in
# the file `list` (one name a line, "#" starts a comment) it defines a function of that name that
# opens the system library on the first call of any of them and then jumps straight to the real
# one (platform/dynlib/trampolins.h). Linking `target` instead of the system library keeps the
# program from loading it at start. LIBRARY: the library the build finds (its run-time name,
# SONAME, is what is opened); FILE: a library given by its path (generator expressions allowed).
# On machines other than x86-64 `target` links the LINKED libraries instead.
function(orvo_biblioteca_sob_demanda)
  cmake_parse_arguments(B "" "NAME;KEY;LIBRARY;FILE;SYMBOLS" "LINKED" ${ARGN})
  if(NOT CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64)$")
    add_library(${B_NAME} INTERFACE)
    target_link_libraries(${B_NAME} INTERFACE ${B_LINKED})
    return()
  endif()
  add_library(${B_NAME} STATIC)
  target_link_libraries(${B_NAME} PUBLIC orvo_dynlib)
  if(B_LIBRARY)
    orvo_nome_de_execucao(nome_biblioteca ORVO_BIBLIOTECA_INTEIRA_${B_KEY} ${B_LIBRARY})
  else()
    set(nome_biblioteca "${B_FILE}")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${B_SYMBOLS})
  file(STRINGS ${B_SYMBOLS} linhas)
  set(k ${B_KEY})
  set(nomes "")
  set(tabela "")
  set(saltos "")
  set(i 0)
  foreach(linha IN LISTS linhas)
    string(REGEX REPLACE "#.*" "" linha "${linha}")
    string(STRIP "${linha}" f)
    if(f STREQUAL "")
      continue()
    endif()
    string(APPEND nomes "  \"${f}\",\n")
    string(APPEND tabela "  .quad orvo_pri_${k}_${i}\n")
    string(APPEND saltos "  .globl ${f}\n  .hidden ${f}\n  .type ${f},@function\n${f}:\n"
                         "  jmp *(orvo_tab_${k}+${i}*8)(%rip)\n  .size ${f}, .-${f}\n"
                         "orvo_pri_${k}_${i}:\n  pushq $${i}\n  jmp orvo_res_${k}\n")
    math(EXPR i "${i} + 1")
  endforeach()
  set(fonte "${CMAKE_CURRENT_BINARY_DIR}/${B_NAME}_trampolins.cpp")
  file(GENERATE OUTPUT ${fonte} CONTENT
"// Generated by the build from ${B_SYMBOLS}: the functions of ${nome_biblioteca} the program calls, each
// a jump through the table below, opened on the first call (platform/dynlib/trampolins.h).
#include \"platform/dynlib/trampolins.h\"

extern \"C\" {
extern void* orvo_tab_${k}[];
__attribute__((visibility(\"hidden\"))) const char* const orvo_nomes_${k}[] = {
${nomes}};
__attribute__((visibility(\"hidden\"))) orvo::dynlib::DescritorTrampolins orvo_desc_${k} = {
    \"${nome_biblioteca}\", orvo_nomes_${k}, orvo_tab_${k}, ${i}, nullptr};
}

asm(R\"(
  .pushsection .data
  .balign 8
  .globl orvo_tab_${k}
  .hidden orvo_tab_${k}
orvo_tab_${k}:
${tabela}  .popsection
  .pushsection .text
  .balign 16
${saltos}orvo_res_${k}:
  leaq orvo_desc_${k}(%rip), %r11
  jmp orvo_dynlib_trampolim_comum
  .popsection
)\");
")
  target_sources(${B_NAME} PRIVATE ${fonte})
  target_include_directories(${B_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()
