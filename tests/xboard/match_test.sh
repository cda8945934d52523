#!/usr/bin/env bash
# korvane plays a short match against Fairy-Max in the real XBoard, headless
# under a virtual X server.  Passes when every game of the match ends with a
# result in the PGN file, and none ends by an illegal move, a time forfeit or
# the loss of korvane's process.
#
# Usage: match_test.sh <path of korvane> [XBoard options]
#   The options choose the time control, one second a move ("-st 0:01")
#   when none are given; "-fUCI" runs korvane as a UCI engine behind
#   PolyGlot, the protocol adapter XBoard starts for UCI engines.
# Exit status 77 (skipped) only when the programs are missing and cannot be
# installed.
set -uo pipefail

korvane=$(readlink -f "$1")
shift
options=("$@")
[[ ${#options[@]} -eq 0 ]] && options=(-st 0:01)
games=${MATCH_GAMES:-2}
xboard=/usr/games/xboard
fairymax=/usr/games/fairymax
polyglot=/usr/games/polyglot
packages=(xboard xvfb xauth fairymax)
uci=false
for option in "${options[@]}"; do
    [[ $option == -fUCI ]] && uci=true
done
$uci && packages+=(polyglot)

have_programs() {
    [[ -x $xboard && -x $fairymax ]] && command -v xvfb-run >/dev/null || return 1
    ! $uci || [[ -x $polyglot ]]
}

# The matches run side by side under the test runner, and on a fresh machine
# each finds the programs missing.  The package manager takes one install at
# a time and refuses the others outright, which used to skip all but one
# match: so one match installs while the others wait their turn on a lock,
# then look again and find the programs there.
install_programs() {
    local lock
    exec {lock}>"${TMPDIR:-/tmp}/korvane-match-install.lock"
    if command -v flock >/dev/null; then flock -w 480 "$lock" || return; fi
    if ! have_programs; then
        echo "installing ${packages[*]}"
        export DEBIAN_FRONTEND=noninteractive
        apt-get -o DPkg::Lock::Timeout=300 update >/dev/null 2>&1
        apt-get -o DPkg::Lock::Timeout=300 install -y --no-install-recommends "${packages[@]}" >/dev/null 2>&1
    fi
    exec {lock}>&-
}

if ! have_programs; then
    if [[ $(id -u) -eq 0 ]] && command -v apt-get >/dev/null; then
        install_programs
    fi
    if ! have_programs; then
        echo "SKIPPED: ${packages[*]} missing and not installable"
        exit 77
    fi
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/korvane" "$work/fairymax"
pgn="$work/games.pgn"
debug="$work/xboard.debug"

# Draws by repetition and the fifty-move rule are adjudicated as the engines
# see them, and long games are ended as draws so that the match stays within
# a few minutes.  XBoard exits after the match without waiting for a click
# on its message, and saves no settings.  Behind PolyGlot korvane's files
# stay in its own folder: PolyGlot starts it there (-ed) and keeps no log.
adapter=(-adapterCommand "$polyglot -noini -ec \"%fcp\" -ed \"%fd\"")
timeout 540 xvfb-run -a "$xboard" -noGUI -xexit -saveSettingsOnExit false -mg "$games" "${options[@]}" \
    "${adapter[@]}" -fcp "$korvane" -fd "$work/korvane" \
    -scp "$fairymax" -sd "$work/fairymax" \
    -repeatsToDraw 3 -ruleMoves 50 -adjudicateDrawMoves 45 \
    -saveGameFile "$pgn" -debug -nameOfDebugFile "$debug" >"$work/xboard.out" 2>&1
status=$?

fail() {
    echo "FAILED: $*"
    echo "--- games.pgn"; cat "$pgn" 2>/dev/null
    echo "--- end of the XBoard log"; tail -n 60 "$debug" 2>/dev/null
    exit 1
}

[[ $status -eq 124 ]] && fail "the match did not finish in time"
[[ -s $pgn ]] || fail "no PGN file (xboard status $status)"

results=$(grep -c '^\[Result "\(1-0\|0-1\|1/2-1/2\)"\]' "$pgn")
[[ $results -eq $games ]] || fail "$results of $games games ended with a result"

# The comment XBoard writes before each result says how the game ended.
endings=$(grep -o '{[^}]*} *\(1-0\|0-1\|1/2-1/2\|\*\)$' "$pgn")
echo "$endings"
if grep -qi 'illegal\|time\|forfeit\|crash\|exit\|disconnect\|abort' <<<"$endings"; then
    fail "a game ended by an illegal move, on time or by a lost engine"
fi
if grep -qi 'illegal move' "$debug"; then fail "XBoard saw an illegal move"; fi
[[ -s $work/korvane/games.txt ]] || fail "korvane wrote no games.txt"
# Behind PolyGlot the engine names itself as its UCI id says.
if $uci && ! grep -q 'myname="Korvane 2.46 ZW"' "$debug"; then fail "korvane was not run as a UCI engine"; fi
echo "$games passed, 0 failed"
