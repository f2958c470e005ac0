# SPDX-License-Identifier: GPL-3.0-or-later
# What the Windows build must know, each fact once: where the Windows Qt is installed and
# where Debian keeps Qt's translations, the MinGW runtime's folder, the drive letter under
# which a Windows program reaches this machine's files, and what it takes from a native
# build. Included by the top-level CMakeLists.txt, after Qt is found, for a Windows build
# alone (cmake/mingw-w64.cmake, the windows preset).

# The native build of the same sources that made what a cross build cannot: the cabin
# picture library and the icons (their generators run here; the icons need Qt SVG, which
# the Windows Qt lacks). Its target KestavoHostFiles makes them.
set(KESTAVO_HOST_BUILD "" CACHE PATH
    "A native build of Kestavo that has built its target KestavoHostFiles")
set(KESTAVO_HOST_FILES Kestavo.dll resources/icons/Kestavo.ico)
if(NOT KESTAVO_HOST_BUILD)
  message(FATAL_ERROR "A Windows build needs KESTAVO_HOST_BUILD: a native build of Kestavo "
                      "that has built its target KestavoHostFiles (scripts/kestavo.sh windows "
                      "makes both).")
endif()
foreach(file IN LISTS KESTAVO_HOST_FILES)
  if(NOT EXISTS ${KESTAVO_HOST_BUILD}/${file})
    message(FATAL_ERROR "${KESTAVO_HOST_BUILD}/${file} is missing: build the target "
                        "KestavoHostFiles in the native build first.")
  endif()
endforeach()
# The icons as the native build rendered them (resources/icons takes them from there).
set(KESTAVO_ICONS_DIR ${KESTAVO_HOST_BUILD}/resources/icons/icons CACHE PATH
    "Folder of the program's icons rendered already (<size>x<size>/apps/<app id>.png)")

# The Windows Qt's install folder (the toolchain's cache folder, which holds bin/, plugins/
# and the rest): where its Core library is, one folder up.
get_target_property(_kestavo_qt_core Qt6::Core IMPORTED_LOCATION_RELEASE)
cmake_path(GET _kestavo_qt_core PARENT_PATH KESTAVO_WINDOWS_QT_BIN)
cmake_path(GET KESTAVO_WINDOWS_QT_BIN PARENT_PATH KESTAVO_WINDOWS_QT)

# Qt's translations: Debian's (qt6-translations-l10n), the same files on every system.
set(KESTAVO_QT_TRANSLATIONS /usr/share/qt6/translations CACHE PATH
    "Qt's translations (Debian's qt6-translations-l10n): the same files on every system")

# The MinGW runtime's folder: the compiler's own DLLs (libstdc++, libgcc, libssp).
execute_process(
  COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
  OUTPUT_VARIABLE _kestavo_libstdcxx OUTPUT_STRIP_TRAILING_WHITESPACE
  COMMAND_ERROR_IS_FATAL ANY)
cmake_path(GET _kestavo_libstdcxx PARENT_PATH KESTAVO_MINGW_RUNTIME)

# Every folder a Windows program of this build takes DLLs from: Qt's, the MinGW runtime's,
# and those of the toolchain's roots (libjpeg's, the MinGW sysroot's).
set(KESTAVO_WINDOWS_DLL_FOLDERS ${KESTAVO_WINDOWS_QT_BIN} ${KESTAVO_MINGW_RUNTIME})
foreach(root IN LISTS CMAKE_FIND_ROOT_PATH)
  list(APPEND KESTAVO_WINDOWS_DLL_FOLDERS ${root}/bin ${root}/lib)
endforeach()

# The drive under which a Windows program under Wine reaches this machine's root ("Z:"),
# as scripts/wine.sh maps a path.
execute_process(
  COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/wine.sh --windows-path /
  OUTPUT_VARIABLE _kestavo_root OUTPUT_STRIP_TRAILING_WHITESPACE
  COMMAND_ERROR_IS_FATAL ANY)
string(REGEX REPLACE "[\\\\/]$" "" KESTAVO_HOST_DRIVE "${_kestavo_root}")

# ctest runs each Windows program under Wine, through scripts/wine.sh, with the DLL folders
# on its path: a build folder runs without copies of them.
list(REMOVE_DUPLICATES KESTAVO_WINDOWS_DLL_FOLDERS)
list(JOIN KESTAVO_WINDOWS_DLL_FOLDERS ":" _kestavo_dlls)
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/scripts/wine.sh
    --dlls=${_kestavo_dlls})
