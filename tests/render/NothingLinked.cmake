# SPDX-License-Identifier: MIT
# The renderer library takes cairo's and fontconfig's declarations from their
# headers, so nothing but this check stops a call by name from compiling into
# a dependency the loader would then demand: neither library may be needed,
# and no symbol of theirs may be left for the loader to find.
#   cmake -DLIBRARY=<file> -DREADELF=<readelf> -DNM=<nm> -P NothingLinked.cmake
execute_process(COMMAND ${READELF} -d ${LIBRARY} OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${READELF} cannot read ${LIBRARY}")
endif()
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*lib(cairo|fontconfig)[^\n]*" needed "${dynamic}")
if(needed)
  message(FATAL_ERROR "${LIBRARY} links what it should only look up:\n${needed}")
endif()

execute_process(COMMAND ${NM} -D --undefined-only ${LIBRARY} OUTPUT_VARIABLE undefined
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${NM} cannot read ${LIBRARY}")
endif()
string(REGEX MATCHALL "(^|[ \t\n])(cairo_[A-Za-z0-9_]+|Fc[A-Z][A-Za-z0-9_]*)" called "${undefined}")
if(called)
  message(FATAL_ERROR "${LIBRARY} calls by name what it should look up:${called}")
endif()
