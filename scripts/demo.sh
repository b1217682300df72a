#!/usr/bin/env bash
# Demo without internet: starts the local stand-in on a free port, prepares a demo program
# folder (sites, keywords, a few months of history, hosts.csv pointing at the stand-in) and
# opens the window on it once the stand-in answers. The stand-in stops when the window closes.
#   bash scripts/demo.sh [FOLDER]     (default: a new temporary folder)
# Works in a build configured without tests: the stand-in is a program of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
dossier="${1:-$(mktemp -d /tmp/vantrel-demo.XXXXXX)}"
mkdir -p "$dossier"
sortie=$(mktemp /tmp/vantrel-standin.XXXXXX)
build/tests/support/vantrel-standin --port 0 --prepare-folder "$dossier" >"$sortie" &
standin=$!
trap 'kill "$standin" 2>/dev/null || true; rm -f "$sortie"' EXIT
trap 'exit 130' INT TERM

# The stand-in prints "port N" once the folder is written and it listens.
port=""
for _ in $(seq 100); do
    port=$(sed -n 's/^port \([0-9][0-9]*\)$/\1/p' "$sortie")
    [ -n "$port" ] && break
    if ! kill -0 "$standin" 2>/dev/null; then
        echo "demo: the stand-in stopped before it was ready" >&2
        exit 1
    fi
    sleep 0.1
done
if [ -z "$port" ]; then
    echo "demo: the stand-in printed no port within 10 s" >&2
    exit 1
fi
# Alive: it accepts a connection on that port.
if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
    echo "demo: the stand-in does not answer on 127.0.0.1:$port" >&2
    exit 1
fi
echo "Demo folder: $dossier (stand-in on 127.0.0.1:$port)"
VANTREL_HOME="$dossier" build/ui/vantrel
