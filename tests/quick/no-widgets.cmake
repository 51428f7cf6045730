# SPDX-License-Identifier: MIT
# The QML module and the canvas it draws with load no QtWidgets: a Qt Quick
# program that never made a widget must not carry the library.
# LIBRARIES: the paths, separated by commas.
string(REPLACE "," ";" LIBRARIES "${LIBRARIES}")
foreach(library IN LISTS LIBRARIES)
  execute_process(COMMAND ldd ${library} OUTPUT_VARIABLE needed RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "ldd failed on ${library}")
  endif()
  if(needed MATCHES "libQt6Widgets")
    message(FATAL_ERROR "${library} loads QtWidgets")
  endif()
endforeach()
