# SPDX-License-Identifier: MIT
# The layers' includes point one way, file by file: base includes nothing of
# the project's but itself, raster only base, render only base, raster and
# itself, core only those and the renderer's public binding; none of the
# four includes a Qt, FLTK or cairo header, except render's own binding,
# which takes cairo's declarations. The plain cairo canvas sits on the core
# and includes cairo but no toolkit; the QPainter canvas sits on the core and
# includes Qt (its GUI module alone, which the build holds it to) but no
# edition.
#   cmake -DSOURCE=<project dir> -P Layers.cmake
set(allowed_base "base")
set(allowed_raster "base|raster")
set(allowed_render "base|raster|render")
set(allowed_core "base|raster|core|render/DynamicGDIPlusAPI\\.h|render/DynamicGDIPlusOBJ\\.h")
set(allowed_cairocanvas "base|raster|render|core|cairocanvas")
set(allowed_qtcanvas "base|raster|render|core|qtcanvas")
set(problems "")
foreach(layer base raster render core cairocanvas qtcanvas)
  file(GLOB files ${SOURCE}/${layer}/*.h ${SOURCE}/${layer}/*.cpp)
  foreach(file IN LISTS files)
    file(STRINGS ${file} includes REGEX "^#[ \t]*include")
    foreach(line IN LISTS includes)
      if(line MATCHES "\"([^\"]+)\"")
        set(included ${CMAKE_MATCH_1})
        if(NOT included MATCHES "^(${allowed_${layer}})(/|$)")
          list(APPEND problems "${layer}: ${file} includes ${included}")
        endif()
      elseif(line MATCHES "<(Q[A-Za-z]*|FL/[^>]*|cairo[^>]*)>" AND NOT layer STREQUAL "render")
        set(header ${CMAKE_MATCH_1})
        if(NOT (layer STREQUAL "cairocanvas" AND header MATCHES "^cairo") AND
           NOT (layer STREQUAL "qtcanvas" AND header MATCHES "^Q"))
          list(APPEND problems "${layer}: ${file} includes <${header}>")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()
if(problems)
  list(JOIN problems "\n  " problems)
  message(FATAL_ERROR "includes across the layers:\n  ${problems}")
endif()
