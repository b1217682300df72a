#!/usr/bin/env bash
# Demo without internet: starts the local stand-in, prepares a demo program folder (sites,
# keywords, a few months of history, hosts.csv pointing at the stand-in) and opens the
# window on it. The stand-in stops when the window closes.
#   bash scripts/demo.sh [FOLDER]     (default: a new temporary folder)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
dossier="${1:-$(mktemp -d /tmp/vantrel-demo.XXXXXX)}"
mkdir -p "$dossier"
port="${VANTREL_DEMO_PORT:-18080}"
build/tests/support/vantrel-standin --port "$port" --prepare-folder "$dossier" &
standin=$!
trap 'kill "$standin" 2>/dev/null || true' EXIT
# The folder is ready once hosts.csv is written.
for _ in $(seq 100); do
    [ -f "$dossier/hosts.csv" ] && break
    sleep 0.1
done
echo "Demo folder: $dossier (stand-in on 127.0.0.1:$port)"
VANTREL_HOME="$dossier" build/ui/vantrel
