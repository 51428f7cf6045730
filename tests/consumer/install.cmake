# SPDX-License-Identifier: MIT
# Installs the build at BUILD into a fresh PREFIX, as a user would.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
  RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc})")
endif()
foreach(file include/rondex/gauge/Rondex.h lib/cmake/Rondex/RondexConfig.cmake
             lib/cmake/Rondex/RondexConfigVersion.cmake lib/pkgconfig/rondex.pc
             include/rondex/render/DynamicGDIPlusOBJ.h)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
# The tool runs from the prefix, finding the libraries beside it.
if(EXISTS ${BUILD}/tools/rondex-render)
  execute_process(COMMAND ${PREFIX}/bin/rondex-render --help RESULT_VARIABLE rc OUTPUT_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the installed rondex-render does not run (${rc})")
  endif()
endif()

# Each installed library exports the rondex namespace alone: its functions and
# data, and its classes' vtables, type information and thunks, named as the
# Itanium C++ ABI mangles them, and the version node. A template instance of
# another namespace that merely takes a rondex type (std::, QtPrivate::) must
# stay inside.
if(NM)
  file(GLOB libraries ${PREFIX}/lib/librondex*.so.*.*.*)
  if(NOT libraries)
    message(FATAL_ERROR "no shared library installed under ${PREFIX}/lib")
  endif()
  set(rondex_name "^_Z(T[ISV]|Thn?[0-9]+_|Tvn?[0-9]+_n?[0-9]+_)?N[KVRO]*6rondex")
  foreach(library IN LISTS libraries)
    execute_process(COMMAND ${NM} -D --defined-only --format=just-symbols ${library}
      OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "${NM} failed on ${library}")
    endif()
    string(REPLACE "\n" ";" symbols "${symbols}")
    set(strays "")
    foreach(symbol IN LISTS symbols)
      string(REGEX REPLACE "@.*" "" symbol "${symbol}")
      # The QML module's registration, which its plugin calls.
      if(symbol STREQUAL "" OR symbol STREQUAL "RONDEX_0.1" OR symbol MATCHES "${rondex_name}"
         OR symbol STREQUAL "_Z25qml_register_types_Rondexv")
        continue()
      endif()
      list(APPEND strays ${symbol})
    endforeach()
    if(strays)
      list(JOIN strays "\n  " strays)
      message(FATAL_ERROR "${library} exports what is not rondex's:\n  ${strays}")
    endif()
  endforeach()
endif()
