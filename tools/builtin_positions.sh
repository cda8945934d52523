#!/bin/bash
# Runs korvane's built-in test positions at the console, each at the depths
# its caption names (brute-force, selective, check-search), or with a time
# level of SECONDS per move for those whose caption names no depths or when
# -t is given, and prints whether the engine found the caption's move and the
# wall time of the run.
#   tools/builtin_positions.sh [-t SECONDS] [KEYS]   (from the source folder, after a build)
# KEYS: the menu keys to run (default all with a solution: 2..9 B..D F..N).
seconds=10
force_time=0
if [ "$1" = "-t" ]; then seconds=$2; force_time=1; shift 2; fi
keys=${1:-23456789BCDFGHIJKLMN}
engine=${KORVANE:-$PWD/build/korvane}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp korvane.ini "$work/"

# The caption's depths of each row; rows without any run on the time level.
declare -A depths=([2]="1 0 0" [3]="4 4 0" [4]="4 6 0" [6]="4 4 0" [7]="6 2 0"
                   [8]="2 6 0" [9]="6 4 0" [B]="6 4 0" [D]="6 8 0" [K]="2 2 0" [L]="2 2 0")

for ((i = 0; i < ${#keys}; i++)); do
    key=${keys:i:1}
    if [ $force_time = 0 ] && [ -n "${depths[$key]}" ]; then
        read -r bf sel chk <<< "${depths[$key]}"
        level="0\n4\n$bf\n$sel\n$chk\n"
        how="depths $bf,$sel,$chk"
    else
        level="0\n1\n$seconds\n"
        how="$seconds s/move"
    fi
    start=$(date +%s.%N)
    verdict=$(cd "$work" && printf "help\n${level}3\n$key\nX\n2\n1\n" |
              timeout $((seconds * 4 + 120)) "$engine" 2>&1 | grep -a -E "^(Right|Wrong)" | tail -1)
    end=$(date +%s.%N)
    printf '%s  %-16s %6.1f s  %s\n' "$key" "$how" "$(echo "$end - $start" | bc)" "${verdict:-no verdict}"
done
