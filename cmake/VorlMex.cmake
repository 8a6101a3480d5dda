# MEX plug-ins for a MATLAB-compatible host, chosen by VORL_MEX_HOST:
#   Octave  mkoctfile's headers, a MODULE named <name>.mex, symbols left for
#           Octave to resolve when it loads the plug-in
#   MATLAB  FindMatlab (set Matlab_ROOT_DIR), <name>.mexa64 through matlab_add_mex
#   OFF     no plug-in is built; the functions below do nothing
#
#   vorl_add_mex(name SOURCES src... [LIBS lib...])
#     one plug-in exporting only mexFunction, with vorl::mexStream compiled
#     in; pass every library through LIBS (MATLAB links with the plain
#     target_link_libraries signature)
#   vorl_add_octave_test(name SCRIPT file.m [MEX_TARGETS tgt...]
#                        [PROGRAMS tgt...] [LABELS l...])
#     runs file.m in octave-cli (killed after 300 s) with the plug-ins'
#     directories and the shared helpers of tests/matlab/octave on the path;
#     each program's path is in the environment as VORL_PROGRAM_<tgt>. The
#     script ends with vorl_done(), which prints "N passed, N failed" and
#     exits non-zero on failure. Octave host only; in a VORL_SANITIZE build
#     Octave runs with the AddressSanitizer runtime preloaded (GCC).
include_guard(GLOBAL)

get_filename_component(_vorl_root ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
set(VORL_MEX_SOURCE_DIR ${_vorl_root}/matlab CACHE INTERNAL "")
set(VORL_OCTAVE_TEST_HELPERS ${_vorl_root}/tests/matlab/octave CACHE INTERNAL "")

set(VORL_MEX_ENABLED OFF CACHE INTERNAL "")
if(VORL_MEX_HOST STREQUAL "Octave")
  find_program(VORL_MKOCTFILE NAMES mkoctfile REQUIRED)
  find_program(VORL_OCTAVE_CLI NAMES octave-cli REQUIRED)
  find_program(VORL_TIMEOUT NAMES timeout REQUIRED)
  execute_process(COMMAND ${VORL_MKOCTFILE} -p OCTINCLUDEDIR
    OUTPUT_VARIABLE _vorl_octinc OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE _vorl_rc)
  if(NOT _vorl_rc EQUAL 0 OR NOT EXISTS "${_vorl_octinc}/mex.h")
    message(FATAL_ERROR "VORL_MEX_HOST=Octave: no mex.h under '${_vorl_octinc}' (is octave-dev installed?)")
  endif()
  get_filename_component(_vorl_octinc_parent ${_vorl_octinc} DIRECTORY)
  set(VORL_OCTAVE_INCLUDE_DIRS ${_vorl_octinc} ${_vorl_octinc_parent} CACHE INTERNAL "")
  set(VORL_MEX_ENABLED ON CACHE INTERNAL "")
elseif(VORL_MEX_HOST STREQUAL "MATLAB")
  find_package(Matlab REQUIRED COMPONENTS MX_LIBRARY)
  set(VORL_MEX_ENABLED ON CACHE INTERNAL "")
elseif(NOT VORL_MEX_HOST STREQUAL "OFF")
  message(FATAL_ERROR "VORL_MEX_HOST must be Octave, MATLAB or OFF, not '${VORL_MEX_HOST}'")
endif()

function(vorl_add_mex name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT VORL_MEX_ENABLED)
    return()
  endif()
  set(sources ${ARG_SOURCES} ${VORL_MEX_SOURCE_DIR}/mexStream.cpp)
  if(VORL_MEX_HOST STREQUAL "Octave")
    add_library(${name} MODULE ${sources})
    set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".mex")
    target_include_directories(${name} SYSTEM PRIVATE ${VORL_OCTAVE_INCLUDE_DIRS})
    target_compile_definitions(${name} PRIVATE VORL_MEX_HOST_OCTAVE=1)
    # Octave resolves the mex/mx symbols itself when it loads the module.
    target_link_options(${name} PRIVATE -Wl,-Bsymbolic
      -Wl,--version-script=${VORL_MEX_SOURCE_DIR}/mexFunction.map)
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${VORL_MEX_SOURCE_DIR}/mexFunction.map)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} OpenMP::OpenMP_CXX)
  else()
    # matlab_add_mex brings MATLAB's own export list (mexFunction and the
    # API version MATLAB asks for) and links with the plain signature.
    matlab_add_mex(NAME ${name} MODULE R2017b SRC ${sources}
      LINK_TO ${ARG_LIBS} OpenMP::OpenMP_CXX)
    target_compile_definitions(${name} PRIVATE VORL_MEX_HOST_MATLAB=1)
  endif()
  target_include_directories(${name} PRIVATE ${VORL_MEX_SOURCE_DIR} ${PROJECT_SOURCE_DIR})
endfunction()

function(vorl_add_octave_test name)
  cmake_parse_arguments(ARG "" "SCRIPT" "MEX_TARGETS;PROGRAMS;LABELS" ${ARGN})
  if(NOT VORL_MEX_HOST STREQUAL "Octave" OR NOT VORL_BUILD_TESTS)
    return()
  endif()
  get_filename_component(script ${ARG_SCRIPT} ABSOLUTE)
  get_filename_component(script_dir ${script} DIRECTORY)
  set(path_args --path ${VORL_OCTAVE_TEST_HELPERS} --path ${script_dir})
  foreach(tgt ${ARG_MEX_TARGETS})
    list(APPEND path_args --path $<TARGET_FILE_DIR:${tgt}>)
  endforeach()
  set(env VORL_OCTAVE_CLI=${VORL_OCTAVE_CLI} VORL_TEST_DATA_DIR=${PROJECT_SOURCE_DIR}/tests/data)
  foreach(tgt ${ARG_PROGRAMS})
    list(APPEND env VORL_PROGRAM_${tgt}=$<TARGET_FILE:${tgt}>)
  endforeach()
  if(VORL_SANITIZE)
    # Octave itself is not instrumented: the runtime must be loaded first.
    # Its own allocations are not ours to account for, so no leak check.
    set(asan "")
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so
        OUTPUT_VARIABLE asan OUTPUT_STRIP_TRAILING_WHITESPACE)
    endif()
    if(NOT IS_ABSOLUTE "${asan}" OR NOT EXISTS "${asan}")
      message(STATUS "${name}: no preloadable AddressSanitizer runtime; left out of this build")
      return()
    endif()
    list(APPEND env LD_PRELOAD=${asan} ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
                UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1)
  endif()
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} -E env ${env}
            ${VORL_TIMEOUT} -s KILL 300 ${VORL_OCTAVE_CLI}
            --no-gui --norc --no-history --quiet ${path_args} ${script}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  # The script's own exit status decides; the closing line is checked too.
  set_tests_properties(${name} PROPERTIES
    LABELS "octave;${folder};${ARG_LABELS}"
    FAIL_REGULAR_EXPRESSION "[1-9][0-9]* failed")
endfunction()
