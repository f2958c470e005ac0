# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a file of a lower layer includes a project header of a layer above it:
# platform/ may include platform/ only, controls/ may include controls/ and platform/.
# Run as: cmake -DSOURCE_DIR=<source folder> -P CheckLayers.cmake
set(allowed_platform "platform")
set(allowed_controls "controls|platform")
set(project_folders "platform|controls|model|ui|resources|tests")

set(faults "")
foreach(layer platform controls)
  file(GLOB sources ${SOURCE_DIR}/${layer}/*.cpp ${SOURCE_DIR}/${layer}/*.h)
  foreach(source IN LISTS sources)
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line IN LISTS includes)
      if(line MATCHES "[\"<](${project_folders})/" AND NOT line MATCHES "[\"<](${allowed_${layer}})/")
        file(RELATIVE_PATH name ${SOURCE_DIR} ${source})
        string(STRIP "${line}" line)
        string(APPEND faults "  ${name}: ${line}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "A lower layer includes a header of a layer above it:\n${faults}")
endif()
