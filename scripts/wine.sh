#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The one way our scripts and tests start a Windows program: under Wine, in a prefix of the
# project's own, with the Wine settings below. The build's cross-compiling emulator (ctest
# runs each Windows test through it), tests/windows/smoke.py and tests/windows/installer.py
# all go through here.
#
#   scripts/wine.sh [--dlls=FOLDERS] PROGRAM [ARGUMENT...]
#                               run it; its exit code is the program's. The program finds
#                               DLLs beside itself and in Windows' own folders, and with
#                               --dlls also in FOLDERS (Linux folders, ':' between them), as
#                               the build's emulator passes Qt's and the MinGW runtime's
#                               (cmake/WindowsBuild.cmake), so that a build folder runs
#                               without copies of them. Without it, nothing of the build is
#                               on its path, as for an unpacked zip or an installed program.
#   scripts/wine.sh --prefix    make the prefix ready, and nothing else
#   scripts/wine.sh --start     the same, and start a wineserver that stays, for a suite of
#                               programs
#   scripts/wine.sh --wait      wait until every program of the prefix has ended (installers
#                               start copies of themselves)
#   scripts/wine.sh --stop      end the prefix's wineserver
#   scripts/wine.sh --new       end it and remove the prefix: the next call makes a new one
#   scripts/wine.sh --windows-path PATH
#                               print the Linux PATH as a Windows program sees it, on drive Z:
#
# The prefix is $WINEPREFIX, else build/windows/wine. A new one is made once (wineboot),
# quietly: no Mono or Gecko installer, no debug chatter. It gets Wine's Tahoma, which stands
# in for "MS Shell Dlg" (Wine finds the system's other faces, Liberation Sans among them,
# itself), and in its registry the font folder of Qt's offscreen platform, since Wine
# passes no QT_* variable of ours to the program.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$here/build/windows/wine}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export WINEARCH=win64
unset WINEPATH

# A Linux path as Wine's drive Z:, which holds the root of this machine, shows it.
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
  --wait)
    wineserver -w
    exit 0
    ;;
  --stop)
    wineserver -k 2>/dev/null || true
    exit 0
    ;;
  --new)
    if [ -d "$WINEPREFIX" ]; then
      wineserver -k 2>/dev/null || true
      rm -rf "$WINEPREFIX"
    fi
    exit 0
    ;;
  --windows-path)
    windows_path "${2:?usage: $0 --windows-path PATH}"
    echo
    exit 0
    ;;
  --dlls=*)
    folders=${1#--dlls=}
    shift
    path=()
    IFS=: read -r -a dirs <<<"$folders"
    for dir in "${dirs[@]}"; do
      [ -n "$dir" ] && path+=("$(windows_path "$dir")")
    done
    WINEPATH=$(IFS=';' && echo "${path[*]}")
    export WINEPATH
    ;;
esac
if [ $# -eq 0 ] || [[ $1 == --* ]]; then
  echo "usage: $0 [--dlls=FOLDERS] PROGRAM [ARGUMENT...] | --prefix | --start | --wait" \
    "| --stop | --new | --windows-path PATH" >&2
  exit 2
fi

ready_prefix
start_services
exec "${as_user[@]}" wine "$@"
