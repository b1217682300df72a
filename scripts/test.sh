#!/usr/bin/env bash
# Sets everything up, builds, and runs every test; fails when any test fails. Extra
# arguments go to cmake (CI adds -DVANTREL_WERROR=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh "$@"
export QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1
ctest --test-dir build --output-on-failure --timeout 600 -j2
