# SPDX-License-Identifier: MIT
# The installed package: versioned shared libraries exporting the rondex
# namespace alone, their headers under include/rondex/, a CMake package
# (find_package(Rondex 0.1 COMPONENTS Qt Fltk) gives Rondex::qt and
# Rondex::fltk) and a rondex.pc for the Qt edition.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(RONDEX_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Rondex)

# Names the library Rondex::<export_name> and installs it in its component's
# export set.
function(rondex_package_library target export_name export_set)
  if(NOT TARGET ${target})
    return()
  endif()
  # The same names inside a build that adds this project as a subdirectory.
  if(NOT TARGET Rondex::${export_name})
    add_library(Rondex::${export_name} ALIAS ${target})
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "SHARED_LIBRARY")
    # Hidden unless a declaration says RONDEX_EXPORT (base/Export.h): the
    # compiler then calls the library's own functions directly, and what is
    # left out of the interface cannot be reached from outside. The version
    # script puts what is exported under one version node and keeps the
    # template instantiations of other namespaces inside.
    set_target_properties(${target} PROPERTIES
      CXX_VISIBILITY_PRESET hidden
      VISIBILITY_INLINES_HIDDEN ON
      LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/rondex.map)
    target_link_options(${target} PRIVATE
      "LINKER:--version-script=${PROJECT_SOURCE_DIR}/cmake/rondex.map")
  endif()
  if(NOT RONDEX_INSTALL)
    return()
  endif()
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${export_name})
  if(type STREQUAL "SHARED_LIBRARY")
    # Before 1.0 every minor release may break the interface.
    set_target_properties(${target} PROPERTIES
      VERSION ${PROJECT_VERSION}
      SOVERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}
      # Each finds the others beside it, wherever the prefix is.
      INSTALL_RPATH "$ORIGIN")
  endif()
  install(TARGETS ${target} EXPORT Rondex${export_set}Targets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/rondex)
endfunction()

rondex_package_library(rondex_base base Core)
rondex_package_library(rondex_raster raster Core)
rondex_package_library(rondex_render render Core)
rondex_package_library(rondex_core core Core)
rondex_package_library(rondex_render_linked render_linked Fltk)
rondex_package_library(rondex_cairocanvas cairocanvas Fltk)
rondex_package_library(rondex_qtcanvas qtcanvas QtCanvas)
rondex_package_library(rondex_qt qt Qt)
rondex_package_library(rondex_fltk fltk Fltk)
rondex_package_library(rondex_quick quick Quick)

# Where the QML module goes: Qt's own QML directory under this prefix, so an
# install to Qt's prefix needs no QML_IMPORT_PATH; elsewhere a program sets
# QML_IMPORT_PATH to it.
if(DEFINED QT6_INSTALL_QML)
  set(rondex_qml_default ${QT6_INSTALL_QML})
else()
  set(rondex_qml_default ${CMAKE_INSTALL_LIBDIR}/qml)
endif()
set(RONDEX_QML_INSTALL_DIR ${rondex_qml_default} CACHE STRING
  "Where the QML module Rondex is installed, relative to the prefix")

if(NOT RONDEX_INSTALL)
  return()
endif()

# Static libraries carry their private links into the export; the warning
# policy is one of them, though it only ever adds compile options.
if(NOT BUILD_SHARED_LIBS)
  install(TARGETS rondex_warnings EXPORT RondexCoreTargets)
endif()

# Every header of each library's folder: the public ones include the rest.
function(rondex_install_headers folder)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/${folder}/
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/rondex/${folder}
    FILES_MATCHING PATTERN "*.h")
endfunction()
rondex_install_headers(base)
rondex_install_headers(raster)
rondex_install_headers(core)
rondex_install_headers(render)

set(RONDEX_PACKAGE_COMPONENTS "")
install(EXPORT RondexCoreTargets NAMESPACE Rondex:: DESTINATION ${RONDEX_CMAKE_DIR})
if(TARGET rondex_qtcanvas)
  # The QPainter canvas and the frame timer serve the QML item too.
  rondex_install_headers(qtcanvas)
  install(EXPORT RondexQtCanvasTargets NAMESPACE Rondex:: DESTINATION ${RONDEX_CMAKE_DIR})
endif()
if(TARGET rondex_qt)
  rondex_install_headers(gauge)
  list(APPEND RONDEX_PACKAGE_COMPONENTS Qt)
  install(EXPORT RondexQtTargets NAMESPACE Rondex:: DESTINATION ${RONDEX_CMAKE_DIR})
endif()
if(TARGET rondex_fltk)
  rondex_install_headers(cairocanvas)
  rondex_install_headers(light)
  list(APPEND RONDEX_PACKAGE_COMPONENTS Fltk)
  install(EXPORT RondexFltkTargets NAMESPACE Rondex:: DESTINATION ${RONDEX_CMAKE_DIR})
endif()

if(TARGET rondex_quick)
  rondex_install_headers(quick)
  list(APPEND RONDEX_PACKAGE_COMPONENTS Quick)
  install(EXPORT RondexQuickTargets NAMESPACE Rondex:: DESTINATION ${RONDEX_CMAKE_DIR})
  # The module as the QML engine loads it: its qmldir, its type information
  # for tools, and the plugin, which finds the libraries in the prefix's own
  # library directory.
  set(qml_module ${RONDEX_QML_INSTALL_DIR}/Rondex)
  file(RELATIVE_PATH plugin_to_lib /prefix/${qml_module} /prefix/${CMAKE_INSTALL_LIBDIR})
  set_target_properties(rondex_quickplugin PROPERTIES INSTALL_RPATH "$ORIGIN/${plugin_to_lib}")
  install(TARGETS rondex_quickplugin LIBRARY DESTINATION ${qml_module})
  install(FILES ${PROJECT_BINARY_DIR}/qml/Rondex/qmldir
    ${PROJECT_BINARY_DIR}/qml/Rondex/rondex_quick.qmltypes DESTINATION ${qml_module})
endif()

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/RondexConfig.cmake.in
  ${PROJECT_BINARY_DIR}/RondexConfig.cmake
  INSTALL_DESTINATION ${RONDEX_CMAKE_DIR}
  PATH_VARS RONDEX_QML_INSTALL_DIR)
# 0.x: a 0.1 request takes any 0.1.y, never 0.2.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/RondexConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/RondexConfig.cmake
  ${PROJECT_BINARY_DIR}/RondexConfigVersion.cmake
  DESTINATION ${RONDEX_CMAKE_DIR})

if(TARGET rondex_qt)
  # The .pc finds its prefix from where it lies, so an install with
  # --prefix elsewhere still points at its own files.
  file(RELATIVE_PATH RONDEX_PC_TO_PREFIX
    /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
  get_target_property(type rondex_qt TYPE)
  set(RONDEX_PC_EXTRA_LIBS "")
  if(NOT type STREQUAL "SHARED_LIBRARY")
    set(RONDEX_PC_EXTRA_LIBS "${CMAKE_DL_LIBS}")
    list(TRANSFORM RONDEX_PC_EXTRA_LIBS PREPEND "-l")
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/cmake/rondex.pc.in ${PROJECT_BINARY_DIR}/rondex.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/rondex.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endif()

install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/README.md
  ${PROJECT_SOURCE_DIR}/CHANGELOG.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
