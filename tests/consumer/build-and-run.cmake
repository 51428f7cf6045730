# SPDX-License-Identifier: MIT
# Configures, builds and runs the consumer project; any failure fails the test.
# PREFIX, when given, is where an installed Rondex is looked for; PROGRAMS are
# the consumer's programs to run, separated by commas (default: consumer);
# any but the first may be missing, as an edition that was not built.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}")
  endif()
endfunction()

set(where -DRONDEX=${RONDEX})
if(PREFIX)
  set(where -DCMAKE_PREFIX_PATH=${PREFIX})
endif()
if(NOT PROGRAMS)
  set(PROGRAMS consumer)
endif()
string(REPLACE "," ";" PROGRAMS "${PROGRAMS}")
list(GET PROGRAMS 0 first)

run(${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -G ${GENERATOR}
    -DCMAKE_CXX_COMPILER=${CXX} ${where} -DCMAKE_BUILD_TYPE=Release)
run(${CMAKE_COMMAND} --build ${BINARY})
foreach(program IN LISTS PROGRAMS)
  if(EXISTS "${BINARY}/${program}" OR program STREQUAL first)
    run(${BINARY}/${program})
  endif()
endforeach()
