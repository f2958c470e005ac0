# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the project's scripts: the Debian packages the builds need, and the means to
# install them (as root, or through sudo).

# What every build needs (Qt SVG renders the icons from the scalable one); the README's
# Install section lists them too.
KESTAVO_BUILD_PACKAGES=(qt6-base-dev qt6-svg-dev cmake g++ ninja-build libjpeg-dev fonts-liberation
  qt6-translations-l10n libxcb1-dev)

# What the Windows build needs beside them: the cross compilers, Wine to run what they
# make, nasm for libjpeg's fast code, the source packages' tools, Wine's Tahoma, and NSIS
# for the installer.
KESTAVO_WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
  binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev wine wine64 fonts-wine nasm dpkg-dev xz-utils
  nsis)

# Runs a command as root: itself when root already, else through sudo.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  else
    sudo "$@"
  fi
}

# Installs the packages given that are not installed yet.
install_packages() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  as_root apt-get update
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}
