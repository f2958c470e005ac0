# SPDX-License-Identifier: GPL-3.0-or-later
# The build's layer check (cmake/CheckLayers.cmake) against small source trees, each with
# one file planted in it: it must fail on every fault and name the file, and pass what is
# allowed. Then the real tree passes.
# Run as: cmake -DCHECK=<CheckLayers.cmake> -DSOURCE_DIR=<source folder> -DWORK=<folder>
#         -DQT_INCLUDE_DIRS=<Qt's include folders> -P tst_checklayers.cmake

# Each case: a name, the file planted, its content (one line, no ";": the case is a list
# entry), and whether the check must refuse it.
set(cases
  "POSIX header in a shared file|platform/Shared.cpp|#include <unistd.h>|refused"
  "Linux header in a shared file|model/Shared.cpp|#include <sys/xattr.h>|refused"
  "POSIX call in a shared file|platform/Shared.cpp|int F() { return ::fsync(0) }|refused"
  "POSIX call without its colons|ui/Shared.cpp|void F(long t) { localtime_r(&t, nullptr) }|refused"
  "POSIX header in a header|platform/Shared.h|#include <fcntl.h>|refused"
  "a test of the OS in a shared file|controls/Shared.cpp|#ifdef _WIN32|refused"
  "Qt GUI header in the model|model/Shared.cpp|#include <QImage>|refused"
  "Qt GUI header by its module in the platform|platform/Shared.cpp|#include <QtGui/QColor>|refused"
  "Qt Widgets header in the pictures|pictures/Shared.cpp|#include <QWidget>|refused"
  "header of a layer above|model/Shared.cpp|#include \"ui/Unit2.h\"|refused"
  "platform's internal header elsewhere|ui/Shared.cpp|#include \"platform/FileSystem.h\"|refused"
  "a path converted past the door|model/Shared.cpp|QByteArray F(const QString& p) { return QFile::encodeName(p) }|refused"
  "Windows header in a shared file|platform/Shared.cpp|#include <windows.h>|refused"
  "POSIX header in a Windows file|platform/Shared_win.cpp|#include <dirent.h>|refused"
  "POSIX call in a Windows file|platform/Shared_win.cpp|int F() { return ::fsync(0) }|refused"
  "POSIX header in a POSIX file|platform/Shared_posix.cpp|#include <unistd.h>|allowed"
  "Windows header in a Windows file|platform/Shared_win.cpp|#include <windows.h>|allowed"
  "POSIX call in a POSIX file|platform/Shared_posix.cpp|int F() { return ::fsync(0) }|allowed"
  "Qt GUI header in the pictures|pictures/Shared.cpp|#include <QImage>|allowed"
  "a call's name in a comment or a text|model/Shared.cpp|const char* s = \"::open(\" // fsync(|allowed"
  "a method of that name|model/Shared.cpp|void F(QFile& f) { f.open(QIODevice::ReadOnly) }|allowed"
)

set(failed "")
foreach(row IN LISTS cases)
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 name)
  list(GET fields 1 file)
  list(GET fields 2 content)
  list(GET fields 3 expected)
  set(tree ${WORK}/tree)
  file(REMOVE_RECURSE ${tree})
  file(WRITE ${tree}/${file} "${content}\n")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} "-DQT_INCLUDE_DIRS=${QT_INCLUDE_DIRS}"
            -P ${CHECK}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(expected STREQUAL "refused")
    if(result EQUAL 0)
      string(APPEND failed "  ${name}: not refused\n")
    elseif(NOT out MATCHES "${file}:")
      string(APPEND failed "  ${name}: refused without naming ${file}:\n${out}\n")
    endif()
  elseif(NOT result EQUAL 0)
    string(APPEND failed "  ${name}: refused:\n${out}\n")
  endif()
endforeach()

execute_process(
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${SOURCE_DIR} "-DQT_INCLUDE_DIRS=${QT_INCLUDE_DIRS}"
          -P ${CHECK}
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 0)
  string(APPEND failed "  the project's own tree: refused:\n${out}\n")
endif()

if(failed)
  message(FATAL_ERROR "The layer check went wrong:\n${failed}")
endif()
message(STATUS "The layer check refused every planted fault and passed the rest")
