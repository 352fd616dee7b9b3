#!/usr/bin/env bash
# Installs the Debian packages the project builds, tests and runs with. Idempotent: it
# installs only what is missing and refreshes the package index at most once.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ clang pkg-config make
  lld  # links vrxchart without the libraries of code it never reaches (a faster start)
  libfreetype-dev libfontconfig-dev fontconfig fonts-dejavu-core fonts-dejavu-extra
  libpng-dev libjpeg62-turbo-dev libpugixml-dev libcsv-dev libcli11-dev
  libcairo2-dev libsdl2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  imagemagick xvfb
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    SUDO="sudo"
  else
    echo "install-deps: missing packages (${missing[*]}) and neither root nor sudo" >&2
    exit 1
  fi
fi

echo "install-deps: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
# An install can fail on a stale index; refresh it once and try again.
if ! $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"; then
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
