#!/usr/bin/env bash
# Sets everything up, builds, and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
if [ -x build/ui/vantrel ]; then
    exec build/ui/vantrel "$@"
fi
exec build/cli/vantrel-cli --help
