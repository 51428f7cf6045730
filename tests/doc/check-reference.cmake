# SPDX-License-Identifier: MIT
# Makes the API reference as the doc target does and reads it as a user
# would: the gauge's page has Signals, Public Slots and Properties sections,
# every property says something, no section ruler leaked into a brief, and
# the renderer session has its page.
execute_process(COMMAND ${CMAKE_COMMAND} -DDOXYFILE=${BUILD}/doc/Doxyfile -DOUTPUT=${BUILD}/doc/html
  -P ${SOURCE}/cmake/RondexDocBuild.cmake RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the reference was not made")
endif()
set(html ${BUILD}/doc/html)
file(READ ${html}/classrondex_1_1TCustomRondex.html page)
foreach(section signals pub-slots properties)
  if(NOT page MATCHES "name=\"${section}\"")
    message(FATAL_ERROR "TCustomRondex has no ${section} section")
  endif()
endforeach()
foreach(member valueChanged setValue setRange)
  if(NOT page MATCHES ">${member}<")
    message(FATAL_ERROR "${member} is not listed")
  endif()
endforeach()

# Each property's entry: its declaration, then its text.
string(FIND "${page}" "Property Documentation" at)
string(SUBSTRING "${page}" ${at} -1 properties)
string(REGEX MATCHALL "<div class=\"memdoc\">[^<]*<p>" documented "${properties}")
string(REGEX MATCHALL "<div class=\"memdoc\">" entries "${properties}")
list(LENGTH documented documented)
list(LENGTH entries entries)
file(READ ${SOURCE}/gauge/Rondex.h header)
string(REGEX MATCHALL "Q_PROPERTY\\(" declared "${header}")
list(LENGTH declared declared)
if(NOT entries EQUAL declared OR NOT documented EQUAL declared)
  message(FATAL_ERROR "${declared} properties, ${entries} entries, ${documented} with a text")
endif()

# Doxygen writes a ruler's leading "---" as an em dash.
if(page MATCHES "&mdash; [A-Z][^<]*---")
  message(FATAL_ERROR "a section ruler is in the reference")
endif()
if(NOT EXISTS ${html}/classrondex_1_1TRendererSession.html)
  message(FATAL_ERROR "TRendererSession has no page")
endif()
message(STATUS "reference: ${declared} properties documented")
