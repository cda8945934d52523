#!/bin/sh
# Nodes per CPU second of korvane's search and of Fairy-Max (Debian package
# fairymax) on the same positions, run one after the other in one go, both
# thinking about SECONDS per move (Fairy-Max: "st SECONDS" over its xboard
# protocol; korvane: `korvane-dev search -t`).  CPU time, not wall time, is
# divided by, so that other work on the machine does not count against
# either program.
#   tools/search_speed_vs_fairymax.sh [SECONDS]   (from the source folder, after a build)
set -e
seconds=${1:-5}
dev=${KORVANE_DEV:-build/korvane-dev}
fairymax=${FAIRYMAX:-/usr/games/fairymax}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Fairy-Max takes no setboard: the board of a position string (white to
# move) is set up in the protocol's edit mode instead.
edit_commands() {  # board field of a position string
    echo "$1" | awk -F/ '{
        printf "edit\n#\n"
        for (colour = 0; colour < 2; colour++) {
            if (colour == 1) printf "c\n"
            for (r = 1; r <= 8; r++) {
                file = 0; row = $r
                for (i = 1; i <= length(row); i++) {
                    ch = substr(row, i, 1)
                    if (ch ~ /[1-8]/) { file += ch; continue }
                    white = ch ~ /[A-Z]/
                    if ((colour == 0) == white)
                        printf "%s%c%d\n", toupper(ch), 97 + file, 9 - r
                    file++
                }
            }
        }
        printf ".\n"
    }'
}

run_fairymax() {  # board field
    (printf 'xboard\nprotover 2\nnew\nforce\n'; edit_commands "$1"; printf 'st %s\npost\ngo\n' "$seconds"
     sleep $((seconds * 3 + 2)); echo quit) |
        /usr/bin/time -f '%U' -o "$work/cpu" "$fairymax" > "$work/out" 2>&1
    nodes=$(awk '$1 ~ /^[0-9]+$/ && NF >= 5 { n = $4 } END { print n }' "$work/out")
    echo "fairymax $nodes nodes $(cat "$work/cpu") cpu-s" |
        awk '{ printf "%-9s %10d nodes %6.2f cpu-s %10.0f nodes/cpu-s\n", $1, $2, $4, $2 / ($4 > 0 ? $4 : 0.01) }'
}

run_korvane() {  # position string
    (cd "$work" && /usr/bin/time -f '%U' -o cpu "$OLDPWD/$dev" search -t "$seconds" "$1" > out 2>&1)
    nodes=$(tail -1 "$work/out" | awk '{ print $3 }')
    echo "korvane $nodes nodes $(cat "$work/cpu") cpu-s" |
        awk '{ printf "%-9s %10d nodes %6.2f cpu-s %10.0f nodes/cpu-s\n", $1, $2, $4, $2 / ($4 > 0 ? $4 : 0.01) }'
}

echo "start position, $seconds s per move"
run_fairymax "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR"
run_korvane "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/w"
echo "Kiwipete, $seconds s per move"
run_fairymax "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R"
run_korvane "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R/w"
