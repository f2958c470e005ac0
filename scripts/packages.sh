# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the project's scripts: installs the Debian packages it is given that are
# not installed yet, as root or through sudo.

# What every build needs (Qt SVG renders the icons from the scalable one); the README's
# Install section lists them too.
KESTAVO_BUILD_PACKAGES=(qt6-base-dev qt6-svg-dev cmake g++ ninja-build libjpeg-dev fonts-liberation
  qt6-translations-l10n libxcb1-dev)

install_packages() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}
