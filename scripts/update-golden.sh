#!/usr/bin/env bash
# Rewrites the golden pictures under tests/golden/ from the current renderings. Look at every
# changed picture (git diff --stat tests/golden) before committing them.
#
# The golden tests run with VRX_UPDATE_GOLDEN=1 and the marker VRX_UPDATE_GOLDEN_RUN=1, which
# only this script sets: each comparison writes its picture and reports itself skipped
# ("updated"). A test run that finds VRX_UPDATE_GOLDEN without the marker fails instead.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
cmake --build "$BUILD"
VRX_UPDATE_GOLDEN=1 VRX_UPDATE_GOLDEN_RUN=1 ctest --test-dir "$BUILD" -R 'Golden' --output-on-failure
git status --short tests/golden
