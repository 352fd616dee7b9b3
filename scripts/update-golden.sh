#!/usr/bin/env bash
# Rewrites the golden pictures under tests/golden/ from the current renderings. Look at every
# changed picture (git diff --stat tests/golden) before committing them.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
cmake --build "$BUILD"
VRX_UPDATE_GOLDEN=1 ctest --test-dir "$BUILD" -R 'Golden' --output-on-failure
git status --short tests/golden
