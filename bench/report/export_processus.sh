#!/bin/bash
# vantrel-cli export --all (CSV and JSON, written to a file) timed as a whole process against a
# process that only reads the history file into memory, and the peak memory of each against
# that of `vantrel-cli --help`. The best of RUNS runs of each is kept (the machine may be busy).
#   bash bench/report/export_processus.sh [VANTREL_CLI] [ROWS] [RUNS]
set -euo pipefail
CLI=$(realpath "${1:-build/cli/vantrel-cli}")
ROWS=${2:-600000}
RUNS=${3:-5}
DIR=$(mktemp -d)
trap 'rm -rf "$DIR"' EXIT

# 20 sites of 30 keywords a day, with addresses, as bench_Export writes them.
python3 - "$DIR/positions.csv" "$ROWS" <<'PY'
import datetime, sys
chemin, lignes = sys.argv[1], int(sys.argv[2])
d0 = datetime.date(2023, 1, 1)
n = 0
with open(chemin, "wb") as f:
    jour = 0
    while n < lignes:
        d = (d0 + datetime.timedelta(days=jour)).strftime("%d/%m/%Y").encode()
        morceau = []
        for s in range(20):
            site = b"www.site%d.fr" % s
            for m in range(30):
                if n == lignes:
                    break
                mot = b"mot cl\xe9 num\xe9ro %d" % m if m < 25 else b"[Total_position]"
                morceau.append(b"%s\t%d\t%s\t%s\thttp://www.google.fr/search?q=mot+%d&hl=fr&num=100"
                               b"\t%d\thttp://%s/page%d.html\t%d\t\t\r\n"
                               % (d, 1 + (n * 7) % 120, mot, site, m, 100000 + n, site, m, n % 40))
                n += 1
        f.write(b"".join(morceau))
        jour += 1
PY
printf 'www.site0.fr\t1\t\r\n' > "$DIR/URL.csv"
F="$DIR/positions.csv"
echo "rows: $ROWS, file: $(( $(stat -c %s "$F") / 1000000 )) MB, load: $(cut -d' ' -f1-3 /proc/loadavg)"

# Best wall time (s) and peak memory (kB) over RUNS runs of a command.
mesure() {
    local best=999 rss=0 t0 t1 t m
    for _ in $(seq "$RUNS"); do
        t0=$(date +%s%N)
        /usr/bin/time -f '%M' -o "$DIR/rss" "$@" > "$DIR/out" 2>/dev/null
        t1=$(date +%s%N)
        t=$(python3 -c "print(($t1 - $t0) / 1e9)")
        m=$(tail -1 "$DIR/rss")
        best=$(python3 -c "print(round(min($best, $t), 3))")
        (( m > rss )) && rss=$m
    done
    echo "$best $rss"
}
cat "$F" > /dev/null # the file in the page cache, as for every run after
# The interpreter itself, not a wrapper script that finds it.
PY=$(python3 -c 'import sys; print(sys.executable)')
read -r t_lit m_lit < <(mesure "$PY" -c "open('$F','rb').read()")
read -r _ m_aide < <(mesure "$CLI" --help)
printf '%-28s %8s %8s %10s\n' "what" "s" "x_read" "MB_over_help"
printf '%-28s %8s %8s %10s\n' "python3 read" "$t_lit" "1.0" "-"
for format in csv json; do
    read -r t m < <(mesure "$CLI" --dir "$DIR" export --all --format "$format")
    printf '%-28s %8s %8s %10s\n' "export --all --format $format" "$t" \
        "$(python3 -c "print(round($t / $t_lit, 2))")" "$(( (m - m_aide) / 1024 ))"
done
