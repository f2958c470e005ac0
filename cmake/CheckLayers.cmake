# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a file of a layer includes a project header of a layer above it:
#   platform/ may include platform/
#   controls/ may include controls/, platform/
#   model/    may include model/, platform/, and no Qt Widgets header
#   ui/       may include ui/, model/, controls/, platform/
# A project header is named by its path from the source folder; a "../" path, which
# would slip past that, is refused everywhere.
# Run as: cmake -DSOURCE_DIR=<source folder> -P CheckLayers.cmake
set(allowed_platform "platform")
set(allowed_controls "controls|platform")
set(allowed_model "model|platform")
set(allowed_ui "ui|model|controls|platform")
set(project_folders "platform|controls|model|ui|resources|tests|fuzz|bench")

set(faults "")
foreach(layer platform controls model ui)
  file(GLOB_RECURSE sources ${SOURCE_DIR}/${layer}/*.cpp ${SOURCE_DIR}/${layer}/*.h)
  foreach(source IN LISTS sources)
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line IN LISTS includes)
      set(fault FALSE)
      if(line MATCHES "[\"<](${project_folders})/" AND NOT line MATCHES "[\"<](${allowed_${layer}})/")
        set(fault TRUE)
      elseif(line MATCHES "[\"<][^\">]*\\.\\./")
        set(fault TRUE)
      elseif(layer STREQUAL "model" AND line MATCHES "[\"<]QtWidgets/")
        set(fault TRUE)
      endif()
      if(fault)
        file(RELATIVE_PATH name ${SOURCE_DIR} ${source})
        string(STRIP "${line}" line)
        string(APPEND faults "  ${name}: ${line}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "A layer includes a header of a layer above it:\n${faults}")
endif()
