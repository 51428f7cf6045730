# SPDX-License-Identifier: MIT
# Installs the build at BUILD into a fresh PREFIX, as a user would.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
  RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc})")
endif()
foreach(file include/rondex/gauge/Rondex.h lib/cmake/Rondex/RondexConfig.cmake
             lib/cmake/Rondex/RondexConfigVersion.cmake lib/pkgconfig/rondex.pc)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
