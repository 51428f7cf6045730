# SPDX-License-Identifier: MIT
# Runs doxygen on DOXYFILE at build time, so a doxygen installed after
# configuring is found too.
find_program(RONDEX_DOXYGEN doxygen)
if(NOT RONDEX_DOXYGEN)
  message(FATAL_ERROR
    "doxygen is not installed, so the API reference cannot be made.\n"
    "Install it (Debian and Ubuntu: sudo apt-get install doxygen; Fedora: sudo dnf install "
    "doxygen; macOS: brew install doxygen) and build the doc target again; no new configure "
    "is needed.")
endif()
file(REMOVE_RECURSE ${OUTPUT})
execute_process(COMMAND ${RONDEX_DOXYGEN} ${DOXYFILE} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "doxygen failed (${status})")
endif()
message(STATUS "API reference: ${OUTPUT}/index.html")
