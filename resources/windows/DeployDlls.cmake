# SPDX-License-Identifier: GPL-3.0-or-later
# Copies into the runnable folder every DLL that its programs and plugins import, and the
# DLLs those import in turn, from the folders where the build found them: Qt's, MinGW's
# runtime, libjpeg's. Windows names are not case-sensitive, so neither is the search here
# (CMake's own resolver looks for lowercased names, which a Linux disk does not find).
# What no folder holds is Windows' own; a library of MinGW's or Qt's never is.
#
# Run by `cmake --install` with: DESTINATION (the runnable folder), START (the programs and
# plugins there, relative to it), FOLDERS (where to look), OBJDUMP, and STRIP, which takes
# the copies' debugging symbols out (a third of the folder's size).
cmake_minimum_required(VERSION 3.25)
set(known)
foreach(folder IN LISTS FOLDERS)
  file(GLOB dlls ${folder}/*.dll)
  foreach(dll IN LISTS dlls)
    cmake_path(GET dll FILENAME name)
    string(TOLOWER ${name} key)
    if(NOT DEFINED found_${key})
      set(found_${key} ${dll})
      list(APPEND known ${key})
    endif()
  endforeach()
endforeach()

set(pending)
foreach(file IN LISTS START)
  list(APPEND pending ${DESTINATION}/${file})
endforeach()
set(done)
set(missing)
while(pending)
  list(POP_FRONT pending file)
  execute_process(COMMAND ${OBJDUMP} -p ${file} OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "Cannot read the imports of ${file}")
  endif()
  string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
  foreach(import IN LISTS imports)
    string(REGEX REPLACE "^DLL Name: " "" name "${import}")
    string(STRIP "${name}" name)
    string(TOLOWER ${name} key)
    if(key IN_LIST done)
      continue()
    endif()
    list(APPEND done ${key})
    if(DEFINED found_${key})
      file(INSTALL ${found_${key}} DESTINATION ${DESTINATION})
      cmake_path(GET found_${key} FILENAME copied)
      execute_process(COMMAND ${STRIP} --strip-debug ${DESTINATION}/${copied}
                      COMMAND_ERROR_IS_FATAL ANY)
      list(APPEND pending ${DESTINATION}/${copied})
    elseif(key MATCHES "^(lib|qt6)")
      list(APPEND missing ${name})
    endif()
  endforeach()
endwhile()
if(missing)
  message(FATAL_ERROR "No DLL found for: ${missing}")
endif()
