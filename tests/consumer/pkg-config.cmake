# SPDX-License-Identifier: MIT
# Builds the consumer with nothing but the compiler and what pkg-config says
# about the Rondex installed at PREFIX, and runs it.
find_program(PKG_CONFIG pkg-config REQUIRED)
set(ENV{PKG_CONFIG_PATH} ${PREFIX}/lib/pkgconfig)
execute_process(COMMAND ${PKG_CONFIG} --cflags --libs rondex
  OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "pkg-config does not know rondex")
endif()
separate_arguments(flags UNIX_COMMAND "${flags}")
file(MAKE_DIRECTORY ${BINARY})
execute_process(COMMAND ${CXX} -std=c++20 -fPIC ${SOURCE}/main.cpp ${flags} -o ${BINARY}/consumer
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "compiling with the pkg-config flags failed: ${flags}")
endif()
set(ENV{LD_LIBRARY_PATH} ${PREFIX}/lib)
execute_process(COMMAND ${BINARY}/consumer RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the consumer failed (${rc})")
endif()
