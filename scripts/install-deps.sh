#!/usr/bin/env bash
# Installs the Debian packages the project builds, tests and runs with. Idempotent: it
# installs only what is missing and refreshes the package index at most once.
# Another package run (an unattended upgrade, a second install) may hold apt's locks: it waits
# for them up to VRX_APT_LOCK_WAIT seconds (default 600), then gives up saying so.
#   scripts/install-deps.sh          what the build and the tests need
#   scripts/install-deps.sh --docs   that, and doxygen for the API reference (`make docs`)
set -euo pipefail

LOCK_WAIT=${VRX_APT_LOCK_WAIT:-600}

PACKAGES=(
  cmake ninja-build g++ clang pkg-config make
  lld  # links vrxchart without the libraries of code it never reaches (a faster start)
  libfreetype-dev libfontconfig-dev fontconfig fonts-dejavu-core fonts-dejavu-extra
  libpng-dev libjpeg62-turbo-dev libpugixml-dev libcsv-dev libcli11-dev
  libcairo2-dev libsdl2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  imagemagick xvfb
  hyperfine  # bench/cli_startup.sh times whole runs of vrxchart
)
# Wanted by `make docs` only, so that the build and the tests (and CI) never wait for it.
DOC_PACKAGES=(doxygen)

for arg in "$@"; do
  case "$arg" in
    --docs) PACKAGES+=("${DOC_PACKAGES[@]}") ;;
    *) echo "install-deps: unknown argument '$arg' (known: --docs)" >&2; exit 2 ;;
  esac
done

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

deadline=$((SECONDS + LOCK_WAIT))
log=$(mktemp)
trap 'rm -f "$log"' EXIT

# apt-get with its arguments, waiting while another run holds a lock: apt itself waits for
# dpkg's lock (DPkg::Lock::Timeout, apt >= 1.9.11) but not for the package lists' lock, which
# is tried again here. Any other failure is returned at once.
apt_get() {
  local status left
  while :; do
    left=$((deadline - SECONDS))
    if [ "$left" -lt 0 ]; then left=0; fi
    # stderr is shown as it comes and kept, to tell a held lock from other failures.
    if { $SUDO apt-get -o DPkg::Lock::Timeout="$left" "$@" 2>&1 1>&3 3>&- | tee "$log" >&2; } 3>&1; then
      return 0
    else
      status=$?
    fi
    if ! grep -Eq '^E: (Could not get lock|Unable to lock|Unable to acquire the dpkg frontend lock)' "$log"; then
      return "$status"
    fi
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "install-deps: another package run still holds apt's lock after ${LOCK_WAIT} s;" \
        "run this again once it has finished (VRX_APT_LOCK_WAIT=SECONDS waits longer)" >&2
      exit 1
    fi
    echo "install-deps: waiting for another package run to release apt's lock" >&2
    sleep 5
  done
}

echo "install-deps: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
# An install can fail on a stale index; refresh it once and try again.
if ! apt_get install -y -q --no-install-recommends "${missing[@]}"; then
  apt_get update -q
  apt_get install -y -q --no-install-recommends "${missing[@]}"
fi
