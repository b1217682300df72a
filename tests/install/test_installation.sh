#!/usr/bin/env bash
# Installs the build into a temporary prefix and starts the installed programs with a temporary
# HOME and XDG_DATA_HOME: their data must go to the user's data folder, never beside them, even
# though the prefix is writable.
#   test_installation.sh CMAKE BUILD_DIR gui|sans-gui
set -euo pipefail
cmake_cmd=$1
build=$2
mode=$3
t=$(mktemp -d /tmp/vantrel-installation.XXXXXX)
fenetre=""
fin() {
    if [ -n "$fenetre" ]; then
        kill "$fenetre" 2>/dev/null || true
        wait "$fenetre" 2>/dev/null || true
    fi
    rm -rf "$t"
}
trap fin EXIT
echec() {
    echo "FAIL: $*" >&2
    exit 1
}

"$cmake_cmd" --install "$build" --prefix "$t/usr" >/dev/null
p=$t/usr
attendus=(bin/vantrel-cli share/vantrel/installation share/doc/vantrel/copyright
    share/doc/vantrel/changelog.gz)
[ "$mode" = gui ] && attendus+=(bin/vantrel share/applications/vantrel.desktop
    share/icons/hicolor/48x48/apps/vantrel.png share/icons/hicolor/scalable/apps/vantrel.svg
    share/metainfo/example.vantrel.Vantrel.metainfo.xml)
for f in "${attendus[@]}"; do
    [ -e "$p/$f" ] || echec "not installed: $f"
done
# Nothing else reaches bin: not the stand-in, the tests or the benchmarks.
en_trop=$(ls "$p/bin" | grep -vx -e vantrel -e vantrel-cli || true)
[ -z "$en_trop" ] || echec "unexpected programs in bin: $en_trop"

export HOME=$t/home
export XDG_DATA_HOME=$t/donnees
unset VANTREL_HOME
mkdir -p "$HOME"
donnees=$XDG_DATA_HOME/vantrel

# A writer creates the user's folder and its files there.
"$p/bin/vantrel-cli" lang --write >/dev/null || echec "vantrel-cli lang --write failed"
[ -f "$donnees/lang/francais.csv" ] || echec "no lang/francais.csv in $donnees"
[ "$(stat -c %a "$donnees")" = 700 ] || echec "$donnees is not private"
[ ! -e "$p/bin/lang" ] || echec "data written beside the installed program"

# Without XDG_DATA_HOME: ~/.local/share/vantrel.
env -u XDG_DATA_HOME "$p/bin/vantrel-cli" lang --write >/dev/null ||
    echec "vantrel-cli without XDG_DATA_HOME failed"
[ -f "$HOME/.local/share/vantrel/lang/francais.csv" ] || echec "nothing in ~/.local/share/vantrel"

# VANTREL_HOME and --dir still win over the installed layout.
mkdir -p "$t/maison" "$t/choisi"
VANTREL_HOME=$t/maison "$p/bin/vantrel-cli" lang --write >/dev/null
[ -f "$t/maison/lang/francais.csv" ] || echec "VANTREL_HOME not used"
"$p/bin/vantrel-cli" --dir "$t/choisi" lang --write >/dev/null
[ -f "$t/choisi/lang/francais.csv" ] || echec "--dir not used"

# A user folder that cannot be made: exit status 1 and the reason.
touch "$t/fichier"
set +e
erreurs=$(XDG_DATA_HOME=$t/fichier "$p/bin/vantrel-cli" lang 2>&1 >/dev/null)
code=$?
set -e
[ "$code" = 1 ] || echec "exit status $code for a folder that cannot be made"
case "$erreurs" in
*"cannot create the program folder $t/fichier/vantrel: "?*) ;;
*) echec "no reason given: $erreurs" ;;
esac

if [ "$mode" != gui ]; then
    echo "window not built: only vantrel-cli checked"
    exit 0
fi

# "close" exits at once, before touching any folder.
rm -rf "$XDG_DATA_HOME"
"$p/bin/vantrel" close || echec "vantrel close: exit status $?"
[ ! -e "$XDG_DATA_HOME" ] || echec "vantrel close created $XDG_DATA_HOME"

# The window, started as its launcher says, writes its first files in the user's folder.
exec_ligne=$(sed -n 's/^Exec=//p' "$p/share/applications/vantrel.desktop")
[ "$exec_ligne" = vantrel ] || echec "launcher Exec line: $exec_ligne"
PATH="$p/bin:$PATH" "$exec_ligne" &
fenetre=$!
for _ in $(seq 300); do
    [ -f "$donnees/exemple_fr.rtf" ] && [ -f "$donnees/vantrel.lock" ] && break
    kill -0 "$fenetre" 2>/dev/null || echec "the window stopped before writing its files"
    sleep 0.1
done
[ -f "$donnees/exemple_fr.rtf" ] || echec "the window wrote nothing in $donnees within 30 s"
kill -0 "$fenetre" 2>/dev/null || echec "the window did not stay up"
[ -z "$(ls "$p/bin" | grep -vx -e vantrel -e vantrel-cli)" ] || echec "window wrote beside itself"
echo "installed programs use $donnees"
