#!/bin/sh
# Runs a test program on a session bus of its own with an unlocked keyring of its own, the
# desktop's secret service as a user's session has it; home, data and configuration folders
# are temporary, so no key of the tests reaches the user's.
set -eu
for outil in dbus-run-session gnome-keyring-daemon; do
    command -v "$outil" >/dev/null || { echo "$outil is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export HOME="$tmp/home" XDG_DATA_HOME="$tmp/data" XDG_CONFIG_HOME="$tmp/config" \
    XDG_RUNTIME_DIR="$tmp/run"
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY
dbus-run-session -- sh -c \
    'printf vantrel | gnome-keyring-daemon --unlock --components=secrets >/dev/null && exec "$@"' \
    sh "$@"
