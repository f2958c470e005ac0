# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (POSIX threads, for
# std::thread and the like). Used both to build Qt and libjpeg for Windows
# (scripts/windows-toolchain.sh) and to build Kestavo against them (the windows preset).
#
# KESTAVO_WINDOWS_PREFIX names the folder that holds the Windows Qt and libjpeg. Left
# empty, it is asked of scripts/windows-toolchain.sh, which knows its cache folder.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(_kestavo_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_kestavo_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_kestavo_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${_kestavo_triple}-windres)
set(CMAKE_ASM_NASM_COMPILER nasm)

if(NOT KESTAVO_WINDOWS_PREFIX)
  if(DEFINED ENV{KESTAVO_WINDOWS_PREFIX})
    set(KESTAVO_WINDOWS_PREFIX "$ENV{KESTAVO_WINDOWS_PREFIX}")
  else()
    execute_process(
      COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/../scripts/windows-toolchain.sh --prefix
      OUTPUT_VARIABLE KESTAVO_WINDOWS_PREFIX
      OUTPUT_STRIP_TRAILING_WHITESPACE
      COMMAND_ERROR_IS_FATAL ANY)
  endif()
endif()
# Try-compile projects run this file again without the cache: pass the folder on.
set(ENV{KESTAVO_WINDOWS_PREFIX} "${KESTAVO_WINDOWS_PREFIX}")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KESTAVO_WINDOWS_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/${_kestavo_triple} ${KESTAVO_WINDOWS_PREFIX})
list(APPEND CMAKE_PREFIX_PATH ${KESTAVO_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Qt's tools (moc, uic, rcc) run on this machine: Debian's own, of the same version. Named
# here alone, for Qt's own build as for Kestavo's.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
