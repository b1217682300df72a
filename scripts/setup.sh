#!/usr/bin/env bash
# Installs the Debian 12 packages the build needs (only the missing ones), then
# configures and builds into build/. Extra arguments go to cmake. dpkg-dev and file serve
# `cpack -G DEB`, which reads the programs' library dependencies with them; lintian checks the
# package. openbox, x11-utils and xdotool let a test frame the window as a desktop does.
# gnome-keyring and dbus-daemon give the tests a secret service of their own
# (tests/cli/service_secrets.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-charts-dev qt6-webengine-dev
    qt6-multimedia-dev qt6-l10n-tools libgl1-mesa-dev libqt6opengl6-dev libcurl4-openssl-dev
    zlib1g-dev libssl-dev optipng libgtest-dev libgmock-dev libbenchmark-dev
    libcpp-httplib-dev xvfb xauth dpkg-dev file qt6-translations-l10n openbox x11-utils
    xdotool lintian qtkeychain-qt6-dev libsecret-1-0 gnome-keyring dbus-daemon)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build build
