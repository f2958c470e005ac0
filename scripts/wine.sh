#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a Windows program of ours under Wine, in a prefix of the project's own (the build's
# cross-compiling emulator: ctest runs each Windows test through it).
#
#   scripts/wine.sh PROGRAM [ARGUMENT...]   run it; its exit code is the program's
#   scripts/wine.sh --prefix                make the prefix ready, and nothing else
#   scripts/wine.sh --start                 the same, and start a wineserver that stays, for
#                                           a suite of programs
#   scripts/wine.sh --stop                  end the prefix's wineserver
#
# The prefix is $WINEPREFIX, else build/windows/wine. A new one is made once (wineboot),
# quietly: no Mono or Gecko installer, no debug chatter. It gets Wine's Tahoma, which stands
# in for "MS Shell Dlg" (Wine finds the system's other faces, Liberation Sans among them,
# itself), and in its registry the font folder of Qt's offscreen platform, since Wine
# passes no QT_* variable of ours to the program. Qt's and the MinGW runtime's DLLs are found through
# WINEPATH, so a build folder runs without copies of them.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$here/build/windows/wine}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export WINEARCH=win64

# A Linux path as Wine's drive Z: shows it.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

ready_prefix() {
  [ -f "$WINEPREFIX/.kestavo-ready" ] && return 0
  mkdir -p "$(dirname "$WINEPREFIX")"
  # Several tests may start at once on a new prefix: one makes it, the others wait.
  exec 9>"$WINEPREFIX.lock"
  flock 9
  if [ ! -f "$WINEPREFIX/.kestavo-ready" ]; then
    echo "wine.sh: making the Wine prefix $WINEPREFIX" >&2
    wineboot -i >/dev/null 2>&1
    wineserver -w
    local fonts=$WINEPREFIX/drive_c/windows/Fonts
    mkdir -p "$fonts"
    cp /usr/share/wine/fonts/tahoma*.ttf "$fonts/"
    wine reg add 'HKCU\Environment' /v QT_QPA_FONTDIR /t REG_SZ /f \
      /d "$(windows_path /usr/share/fonts/truetype/liberation)" >/dev/null 2>&1
    wineserver -w
    touch "$WINEPREFIX/.kestavo-ready"
  fi
  flock -u 9
  exec 9>&-
}

# Windows users are not administrators. Root (as CI runs) would write through the read-only
# attribute, which Wine keeps as the file's Unix write permission: without the capabilities
# that pass over file permissions, root meets them as a user does. The server opens the
# files for its programs, so it runs so too.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  as_user=(setpriv --bounding-set=-dac_override,-dac_read_search)
fi

# The session's services (explorer, plugplay, ...) start with the first program of a new
# wineserver and outlive it, holding whatever output they were given: ctest would wait for
# the pipes of that program until its timeout. They are started first, with their output
# nowhere.
start_services() {
  "${as_user[@]}" wine cmd /c exit </dev/null >/dev/null 2>&1 || true
}

case "${1:-}" in
  --prefix)
    ready_prefix
    exit 0
    ;;
  --start)
    ready_prefix
    "${as_user[@]}" wineserver -p
    start_services
    exit 0
    ;;
  --stop)
    wineserver -k 2>/dev/null || true
    exit 0
    ;;
  '')
    echo "usage: $0 PROGRAM [ARGUMENT...] | --prefix | --start | --stop" >&2
    exit 2
    ;;
esac

ready_prefix
toolchain=${KESTAVO_WINDOWS_PREFIX:-$(bash "$here/scripts/windows-toolchain.sh" --prefix)}
gcc_runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
WINEPATH="$(windows_path "$toolchain/bin");$(windows_path "$gcc_runtime")"
WINEPATH+=";$(windows_path /usr/x86_64-w64-mingw32/lib)"
export WINEPATH
start_services
exec "${as_user[@]}" wine "$@"
