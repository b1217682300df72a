#!/usr/bin/env bash
# The main window as a desktop shows it: the program started on Xvfb with a window manager
# (openbox) that draws a title bar and borders. At each screen size the whole window, frame
# included, is on the screen; a window moved by the user opens where it was left.
# Usage: fenetre_ecran.sh VANTREL [WIDTHxHEIGHT...]; screenshots go to $VANTREL_CAPTURES.
set -euo pipefail
vantrel=$1
shift
tailles=("$@")
[ ${#tailles[@]} -gt 0 ] || tailles=(1024x600 1366x768)
for outil in Xvfb openbox xdotool xprop xwininfo; do
    command -v "$outil" >/dev/null || {
        echo "skipped: $outil is not installed"
        exit 77
    }
done

t=$(mktemp -d)
pids=()
arrete() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[$i]}" 2>/dev/null || true
        wait "${pids[$i]}" 2>/dev/null || true
    done
    pids=()
}
trap 'arrete; rm -rf "$t"' EXIT
echec() {
    echo "FAILED: $*" >&2
    exit 1
}

# Polls a condition for up to 20 s (the window manager and the program answer in their time).
attend() {
    for _ in $(seq 200); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

fenetre() { xdotool search --onlyvisible --name '^Vantrel$' 2>/dev/null | head -n 1; }
ouverte() { [ -n "$(fenetre)" ]; }

# Sets X Y W H (the window's own area) and L R T B (the frame) of window $1.
mesure() {
    local info
    info=$(xwininfo -id "$1")
    X=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
    Y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
    W=$(sed -n 's/.*Width: *//p' <<<"$info")
    H=$(sed -n 's/.*Height: *//p' <<<"$info")
    local cadre
    cadre=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ' ')
    IFS=, read -r L R T B <<<"${cadre:-0,0,0,0}"
}

# True once the frame is drawn and the framed window lies inside the screen.
dedans() {
    local w
    w=$(fenetre)
    [ -n "$w" ] || return 1
    mesure "$w"
    [ "$T" -gt 0 ] || return 1
    [ $((X - L)) -ge 0 ] && [ $((Y - T)) -ge 0 ] && [ $((X + W + R)) -le "$SW" ] &&
        [ $((Y + H + B)) -le "$SH" ]
}

lance() {
    VANTREL_HOME="$t/dossier" XDG_CONFIG_HOME="$t/config" QT_QPA_PLATFORM=xcb \
        QTWEBENGINE_DISABLE_SANDBOX=1 "$vantrel" >"$t/vantrel.log" 2>&1 &
    pids+=($!)
    attend ouverte || echec "no window (log: $(tail -5 "$t/vantrel.log"))"
}

ferme() {
    local w pid
    w=$(fenetre)
    pid=${pids[-1]}
    # The window manager's close, as the title bar's button: the program's close sequence runs.
    xdotool windowactivate --sync "$w" key --clearmodifiers alt+F4
    attend bash -c "! kill -0 $pid 2>/dev/null" || echec "the window did not close"
    wait "$pid" || true
    unset 'pids[-1]'
}

for taille in "${tailles[@]}"; do
    SW=${taille%x*}
    SH=${taille#*x}
    rm -rf "$t/dossier" "$t/config"
    mkdir -p "$t/dossier" "$t/config"
    Xvfb -displayfd 3 -screen 0 "${taille}x24" -nolisten tcp 3>"$t/affichage" 2>/dev/null &
    pids+=($!)
    attend test -s "$t/affichage" || echec "Xvfb did not start"
    export DISPLAY=:$(cat "$t/affichage")
    openbox --sm-disable >/dev/null 2>&1 &
    pids+=($!)
    attend xprop -root _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1 || echec "openbox did not start"
    attend bash -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q window' ||
        echec "openbox did not start"

    # A first start: an empty folder.
    lance
    attend dedans || echec "$taille: the window with its frame is off the screen:" \
        "frame ($((X - L)),$((Y - T)))-($((X + W + R)),$((Y + H + B))) on ${SW}x${SH}"
    # Where the design size (1015 x 725 at least) does not fit inside the frame, the window
    # takes the room there is (the screen rule leaves 4 pixels each way); else the design size.
    if [ $((SW - L - R)) -lt 1015 ] || [ $((SH - T - B)) -lt 725 ]; then
        [ $((H + T + B)) -ge $((SH - 8)) ] || echec "$taille: the window is $H high"
    else
        [ "$W" -eq 1015 ] && [ "$H" -eq 731 ] || echec "$taille: the window is $W x $H"
    fi
    if [ -n "${VANTREL_CAPTURES:-}" ] && command -v import >/dev/null; then
        import -window root "$VANTREL_CAPTURES/ecran_$taille.png"
    fi

    # Moved by the user, smaller: it opens there next time.
    w=$(fenetre)
    xdotool windowsize "$w" $((SW - 200)) $((SH - 150))
    xdotool windowmove "$w" 30 20
    deplacee() {
        mesure "$w"
        [ "$X" -le 40 ] && [ "$Y" -le 60 ] && [ "$W" -lt $((SW - 100)) ]
    }
    attend deplacee || echec "$taille: the window manager did not move the window ($X,$Y $W x $H)"
    mesure "$w"
    avant="$X $Y $W $H"
    ferme
    [ -s "$t/dossier/Fenetre.csv" ] || echec "$taille: the place was not saved"
    lance
    attend dedans || echec "$taille: off the screen after a restart"
    mesure "$(fenetre)"
    [ "$X $Y $W $H" = "$avant" ] || echec "$taille: reopened at $X $Y $W $H, not $avant"
    ferme

    # Saved on a larger screen: on this one the window still fits with its frame.
    printf '2000\t1500\t1400\t1000\t1\t24\t1\t1\t\t\r\n' >"$t/dossier/Fenetre.csv"
    lance
    attend dedans || echec "$taille: a place saved on a larger screen puts it off this one"
    ferme
    arrete
    echo "$taille: ok"
done
