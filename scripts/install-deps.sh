#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the program need, only those missing.
# Packages named as arguments are installed with them (scripts/fuzz.sh adds clang's).
set -euo pipefail
# dpkg-dev and desktop-file-utils serve the package test (the package's dependencies, the desktop
# entry's validity).
packages=(g++ cmake ninja-build pkg-config qt6-base-dev libgl-dev xvfb xauth fonts-dejavu-core
          libgtest-dev libgmock-dev libbenchmark-dev dpkg-dev desktop-file-utils "$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
