# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a product file breaks the layering:
# - it includes a project header of a layer above its own:
#     platform/ may include platform/
#     pictures/ may include pictures/, platform/
#     controls/ may include controls/, platform/
#     model/    may include model/, platform/
#     ui/       may include ui/, model/, controls/, pictures/, platform/
#   A project header is named by its path from the source folder; a "../" path, which
#   would slip past that, is refused everywhere. The internal headers of platform/ (the
#   operating system's calls and what the file operations share) are platform's own.
# - it includes a Qt GUI or Qt Widgets header where the library links Qt Core alone
#   (platform/, model/), or a Qt Widgets one in pictures/. Qt's include folders, when
#   given, name every such header; without them only <QtGui/...> and <QtWidgets/...> are
#   recognised.
# - it includes a header of an operating system (<unistd.h>, <sys/...>, <windows.h>, ...),
#   calls a POSIX function (::open, fsync, localtime_r, ...) or asks which system it is
#   built for (#ifdef _WIN32, Q_OS_...) outside that system's own files: only a file named
#   ..._posix.cpp may use POSIX, only one named ..._win.cpp Windows, and CMake compiles
#   each for its own system alone.
# - it turns a path into the system's bytes or back by itself (QFile::encodeName,
#   decodeName) instead of through the door of platform/Paths.h, whose OS files do that.
# Run as: cmake -DSOURCE_DIR=<source folder> [-DQT_INCLUDE_DIRS=<Qt's include folders>]
#         -P CheckLayers.cmake
set(layers platform pictures controls model ui)
set(allowed_platform "platform")
set(allowed_pictures "pictures|platform")
set(allowed_controls "controls|platform")
set(allowed_model "model|platform")
set(allowed_ui "ui|model|controls|pictures|platform")
set(project_folders "platform|pictures|controls|model|ui|resources|tests|fuzz|bench")
set(platform_internal "platform/(FileSystem|FileCommon|FileTemporary|System)\\.h")
# Which Qt modules each layer must do without.
set(no_qt_platform "QtGui|QtWidgets")
set(no_qt_model "QtGui|QtWidgets")
set(no_qt_pictures "QtWidgets")

# The headers of Qt GUI and Qt Widgets, by the names a source file includes them by.
foreach(module QtGui QtWidgets)
  set(headers_${module} "")
endforeach()
foreach(dir IN LISTS QT_INCLUDE_DIRS)
  get_filename_component(module ${dir} NAME)
  if(module STREQUAL "QtGui" OR module STREQUAL "QtWidgets")
    file(GLOB names RELATIVE ${dir} ${dir}/Q* ${dir}/q*.h)
    list(APPEND headers_${module} ${names})
  endif()
endforeach()

# The headers of POSIX and Linux beyond the C and C++ standards, and those of Windows.
set(posix_headers "(unistd|fcntl|pwd|grp|dirent|iconv|dlfcn|poll|termios|spawn|syslog|pthread|sched|utime|libgen|fnmatch|glob|wordexp|langinfo|netdb|semaphore|strings|signal|(sys|linux|asm|bits|arpa|net|netinet)/[^>\"]+)\\.h")
set(win_headers "([Ww]indows|[Ww]in[a-z0-9]+|fileapi|handleapi|processthreadsapi|sysinfoapi|shlobj|shellapi|shlwapi|knownfolders|aclapi|sddl|io|direct|process|ntdef|ntstatus)\\.h")
# POSIX calls: the everyday names only as the global ones (::open), the others however
# they are called.
set(os_calls_global "open|close|read|write|stat|lstat|fstat|link|unlink|rename|chmod|chown|mkdir|rmdir|access|pipe|dup|fork|kill|sync|truncate")
set(os_calls "fsync|fdatasync|ftruncate|pread|pwrite|flock|fcntl|opendir|readdir|closedir|faccessat|fchmod|fchown|getuid|geteuid|getgid|getegid|getpwuid|getpwnam|readlink|getcwd|renameat2|linkat|unlinkat|openat|getrandom|localtime_r|gmtime_r|strerror_r|iconv_open|iconv|listxattr|getxattr|setxattr|removexattr|flistxattr|fgetxattr|fsetxattr|fremovexattr|mkfifo|symlink|realpath|setenv|unsetenv|sysconf|mmap|munmap|isatty")
set(os_macros "_WIN32|_WIN64|__linux__|__unix__|__APPLE__|__MINGW32__|__CYGWIN__|_MSC_VER|Q_OS_[A-Z]+")

set(faults "")
function(fault source line)
  file(RELATIVE_PATH name ${SOURCE_DIR} ${source})
  string(STRIP "${line}" shown)
  set(faults "${faults}  ${name}: ${shown}\n" PARENT_SCOPE)
endfunction()

foreach(layer IN LISTS layers)
  file(GLOB_RECURSE sources ${SOURCE_DIR}/${layer}/*.cpp ${SOURCE_DIR}/${layer}/*.h)
  foreach(source IN LISTS sources)
    set(posix_file FALSE)
    set(win_file FALSE)
    if(source MATCHES "_posix\\.cpp$")
      set(posix_file TRUE)
    elseif(source MATCHES "_win\\.cpp$")
      set(win_file TRUE)
    endif()
    file(STRINGS ${source} lines)
    foreach(line IN LISTS lines)
      if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">]")
        set(header ${CMAKE_MATCH_1})
        string(REGEX REPLACE "/.*" "" header_module "${header}")
        if(header MATCHES "^(${project_folders})/" AND NOT header MATCHES "^(${allowed_${layer}})/")
          fault(${source} "${line}")
        elseif(header MATCHES "\\.\\./")
          fault(${source} "${line}")
        elseif(header MATCHES "^${platform_internal}$" AND NOT layer STREQUAL "platform")
          fault(${source} "${line}")
        elseif(NOT posix_file AND header MATCHES "^${posix_headers}$")
          fault(${source} "${line}")
        elseif(NOT win_file AND header MATCHES "^${win_headers}$")
          fault(${source} "${line}")
        elseif(DEFINED no_qt_${layer})
          foreach(module QtGui QtWidgets)
            if(module MATCHES "^(${no_qt_${layer}})$")
              list(FIND headers_${module} "${header}" found)
              if(header_module STREQUAL module OR NOT found EQUAL -1)
                fault(${source} "${line}")
              endif()
            endif()
          endforeach()
        endif()
        continue()
      endif()
      if(posix_file)
        continue()
      endif()
      # Code only: comments and the text of strings go.
      string(REGEX REPLACE "\"([^\"\\\\]|\\\\.)*\"" "\"\"" code "${line}")
      string(REGEX REPLACE "//.*" "" code "${code}")
      if(code MATCHES "(^|[^A-Za-z0-9_:.>])::(${os_calls_global})[ \t]*\\("
         OR code MATCHES "(^|[^A-Za-z0-9_:.>])(::)?(${os_calls})[ \t]*\\("
         OR code MATCHES "^[ \t]*#.*(${os_macros})"
         OR code MATCHES "(encode|decode)Name[ \t]*\\(")
        fault(${source} "${line}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "A file breaks the layering (a layer above, Qt's GUI below the "
                      "windows, an operating system outside its own files, or a path past "
                      "the door of platform/Paths.h):\n${faults}")
endif()
