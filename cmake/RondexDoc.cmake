# SPDX-License-Identifier: MIT
# `cmake --build <dir> --target doc` makes the API reference from the public
# headers' comments into <dir>/doc/html. The target always exists: doxygen is
# looked for when it runs, so one installed after configuring is found, and
# without it the target says how to get it. RONDEX_BUILD_DOCS builds the
# reference with everything else; `cmake --install` installs it once built.
option(RONDEX_BUILD_DOCS "Build the API reference (needs doxygen) with the default target" OFF)

set(rondex_doc_dir ${PROJECT_BINARY_DIR}/doc)
set(rondex_doxyfile ${rondex_doc_dir}/Doxyfile)
# The public headers: the core, the plain cairo canvas, both editions and
# the renderer binding's own (the renderer's internals stay out).
set(rondex_doc_inputs ${PROJECT_SOURCE_DIR}/README.md)
foreach(folder base core cairocanvas qtcanvas gauge light)
  if(EXISTS ${PROJECT_SOURCE_DIR}/${folder})
    list(APPEND rondex_doc_inputs ${PROJECT_SOURCE_DIR}/${folder})
  endif()
endforeach()
foreach(header render/DynamicGDIPlusOBJ.h render/DynamicGDIPlusAPI.h)
  if(EXISTS ${PROJECT_SOURCE_DIR}/${header})
    list(APPEND rondex_doc_inputs ${PROJECT_SOURCE_DIR}/${header})
  endif()
endforeach()
list(JOIN rondex_doc_inputs "\" \"" rondex_doc_input_list)

file(CONFIGURE OUTPUT ${rondex_doxyfile} CONTENT [[
PROJECT_NAME           = Rondex
PROJECT_NUMBER         = @PROJECT_VERSION@
PROJECT_BRIEF          = "@PROJECT_DESCRIPTION@"
OUTPUT_DIRECTORY       = "@rondex_doc_dir@"
INPUT                  = "@rondex_doc_input_list@"
FILE_PATTERNS          = *.h
RECURSIVE              = NO
USE_MDFILE_AS_MAINPAGE = "@PROJECT_SOURCE_DIR@/README.md"
IMAGE_PATH             = "@PROJECT_SOURCE_DIR@"
STRIP_FROM_PATH        = "@PROJECT_SOURCE_DIR@"
STRIP_FROM_INC_PATH    = "@PROJECT_SOURCE_DIR@"
FULL_PATH_NAMES        = YES
GENERATE_LATEX         = NO
HAVE_DOT               = NO
EXTRACT_ALL            = YES
EXTRACT_PRIVATE        = NO
HIDE_UNDOC_RELATIONS   = NO
EXCLUDE_SYMBOLS        = rondex::detail rondex::testing
INPUT_FILTER           = "sed -f @PROJECT_SOURCE_DIR@/cmake/doxygen-comments.sed"
FILTER_SOURCE_FILES    = NO
JAVADOC_AUTOBRIEF      = YES
QT_AUTOBRIEF           = YES
WARN_IF_UNDOCUMENTED   = NO
QUIET                  = YES
MACRO_EXPANSION        = YES
EXPAND_ONLY_PREDEF     = YES
# Q_SIGNALS and Q_SLOTS stay as they are: Doxygen knows them and makes the
# Signals and Public Slots sections of them.
PREDEFINED             = RONDEX_EXPORT= Q_OBJECT= "Q_DECLARE_TR_FUNCTIONS(x)="
]] @ONLY)

add_custom_target(doc
  COMMAND ${CMAKE_COMMAND} -DDOXYFILE=${rondex_doxyfile} -DOUTPUT=${rondex_doc_dir}/html
    -P ${CMAKE_CURRENT_LIST_DIR}/RondexDocBuild.cmake
  WORKING_DIRECTORY ${rondex_doc_dir}
  COMMENT "API reference from the headers: ${rondex_doc_dir}/html/index.html"
  VERBATIM)
if(RONDEX_BUILD_DOCS)
  add_custom_target(doc_all ALL)
  add_dependencies(doc_all doc)
endif()

if(RONDEX_INSTALL)
  include(GNUInstallDirs)
  # OPTIONAL: a build that never made the reference installs without it.
  install(DIRECTORY ${rondex_doc_dir}/html/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/html OPTIONAL)
endif()
