#!/bin/sh
# Nodes per CPU second of korvane's search and of Fairy-Max (Debian package
# fairymax) on the start position and Kiwipete, run one after the other in
# one go, ROUNDS times (default 3) so that a noisy run shows.
#   tools/search_speed_vs_fairymax.sh [ROUNDS]   (from the source folder, after a build)
#
# Method.  Each program searches to a fixed depth, chosen so that each runs for
# several seconds on its own (a time budget lets either program stop early at
# an iteration boundary, which made the old runs last well under a second):
#   start position: korvane -d 10, Fairy-Max sd 9;  Kiwipete: korvane -d 2,
#   Fairy-Max sd 10 (KORVANE_DEPTHS / FAIRYMAX_DEPTHS override, "start kiwi").
# korvane: the node count is the last number of `korvane-dev search`'s last
#   line (the whole move computation); the time is the user + system CPU time
#   of the whole process, start-up included (nothing is subtracted).
# Fairy-Max prints a thinking line only when its best move changes or an
#   iteration ends with a new line, so the search goes on after its last line
#   for an unknown number of nodes (a third of the time on Kiwipete): the
#   whole-process node count cannot be read.  Its rate is therefore taken over
#   the span its last line covers: that line's nodes over that line's elapsed
#   time (centiseconds of wall time), converted to CPU time with the ratio of
#   CPU to wall time that Fairy-Max reports for the whole search in its
#   "# times @ ...: real=MS cpu=MS" line.  Both spans start at the search's
#   start, so start-up costs neither program anything extra but korvane's.
# Run at low load: the wall-to-CPU conversion assumes the load stayed even.
set -e
rounds=${1:-3}
dev=${KORVANE_DEV:-build/korvane-dev}
case "$dev" in /*) ;; *) dev="$PWD/$dev" ;; esac  # korvane runs in a scratch folder
fairymax=${FAIRYMAX:-/usr/games/fairymax}
set -- ${KORVANE_DEPTHS:-10 2}
korvane_start=$1 korvane_kiwi=$2
set -- ${FAIRYMAX_DEPTHS:-9 10}
fairymax_start=$1 fairymax_kiwi=$2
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

# Feeds the commands and waits until Fairy-Max has played its move (the
# "move" line), then quits; at most 120 s.
run_fairymax() {  # board field, depth
    : > "$work/out"
    (printf 'xboard\nprotover 2\nnew\nforce\n'; edit_commands "$1"; printf 'st 1000\nsd %s\npost\ngo\n' "$2"
     waited=0
     while ! grep -q '^move ' "$work/out" && [ $waited -lt 1200 ]; do sleep 0.1; waited=$((waited + 1)); done
     echo quit) | "$fairymax" > "$work/out" 2>&1
    awk -v depth="$2" '
        $1 ~ /^[0-9]+$/ && NF >= 5 { nodes = $4; centis = $3 }
        /^# times/ { for (i = 1; i <= NF; i++) { split($i, kv, "="); if (kv[1] == "real") real = kv[2]; if (kv[1] == "cpu") cpu = kv[2] } }
        END {
            wall = centis / 100; cpus = real > 0 ? wall * cpu / real : wall
            printf "%-9s sd %-3d %10d nodes %6.2f cpu-s %10.0f nodes/cpu-s\n", "fairymax", depth, nodes, cpus, nodes / (cpus > 0 ? cpus : 0.01)
        }' "$work/out"
}

run_korvane() {  # position string, depth
    (cd "$work" && /usr/bin/time -f '%U %S' -o cpu "$dev" search -d "$2" "$1" > out 2>&1)
    nodes=$(tail -1 "$work/out" | awk '{ print $3 }')
    echo "$nodes $(cat "$work/cpu")" | awk -v depth="$2" '{
        cpus = $2 + $3
        printf "%-9s -d %-3d %10d nodes %6.2f cpu-s %10.0f nodes/cpu-s\n", "korvane", depth, $1, cpus, $1 / (cpus > 0 ? cpus : 0.01) }'
}

round=1
while [ $round -le "$rounds" ]; do
    echo "round $round: start position"
    run_fairymax "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR" "$fairymax_start"
    run_korvane "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/w" "$korvane_start"
    echo "round $round: Kiwipete"
    run_fairymax "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R" "$fairymax_kiwi"
    run_korvane "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R/w" "$korvane_kiwi"
    round=$((round + 1))
done
