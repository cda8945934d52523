#!/usr/bin/env bash
# Installs the build into a scratch prefix and runs what was installed:
# the version answers, one start-up of korvane in a scratch working folder
# with its input closed, a move count of korvane-dev, and the manuals
# rendered by groff with every warning switched on.
#
#   install_test.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build_dir=$1
source_dir=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
failures=0

fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

if ! cmake --install "$build_dir" --prefix "$prefix" >"$scratch/install.log" 2>&1; then
    cat "$scratch/install.log"
    echo "FAILED: cmake --install"
    exit 1
fi

expected_files=(bin/korvane bin/marvelon bin/korvane-dev
                share/man/man6/korvane.6 share/man/man6/marvelon.6 share/man/man1/korvane-dev.1
                share/doc/korvane/korvane.ini share/doc/korvane/README.md)
for suite in "$source_dir"/suites/*.epd; do
    [ -e "$suite" ] && expected_files+=("share/doc/korvane/$(basename "$suite")")
done
for file in "${expected_files[@]}"; do
    [ -f "$prefix/$file" ] || fail "not installed: $file"
done
for program in korvane marvelon korvane-dev; do
    [ -x "$prefix/bin/$program" ] || fail "not executable: bin/$program"
done

version=$("$prefix/bin/korvane" --version </dev/null)
status=$?
[ "$status" -eq 0 ] || fail "korvane --version exit status $status"
[[ "$version" =~ ^korvane\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "korvane --version printed '$version'"

version=$("$prefix/bin/marvelon" --version </dev/null)
status=$?
[ "$status" -eq 0 ] || fail "marvelon --version exit status $status"
[[ "$version" =~ ^marvelon\ [0-9]+\.[0-9]+ ]] || fail "marvelon --version printed '$version'"

count=$("$prefix/bin/korvane-dev" perft 2 "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/w" 2>/dev/null | tail -n 1)
[ "$count" = 400 ] || fail "korvane-dev perft 2 printed '$count'"

# One start-up as an interface makes it: a working folder holding the
# example settings, standard input closed at once.
work=$scratch/work
mkdir -p "$work"
cp "$prefix/share/doc/korvane/korvane.ini" "$work/"
(cd "$work" && "$prefix/bin/korvane" </dev/null >"$scratch/startup.txt" 2>&1)
status=$?
[ "$status" -eq 1 ] || fail "korvane at end of input: exit status $status (expected 1)"
grep -q "korvane.ini found. Loading values" "$scratch/startup.txt" || fail "korvane did not read the example korvane.ini"
grep -q "Ready for a new game now" "$scratch/startup.txt" || fail "korvane did not set up a game"
[ -f "$work/games.txt" ] || fail "korvane wrote no games.txt in its working folder"

for manual in share/man/man6/korvane.6 share/man/man6/marvelon.6 share/man/man1/korvane-dev.1; do
    [ -f "$prefix/$manual" ] || continue
    warnings=$(groff -ww -z -man "$prefix/$manual" 2>&1)
    status=$?
    [ "$status" -eq 0 ] && [ -z "$warnings" ] || fail "groff on $manual: status $status: $warnings"
    lines=$(groff -man -Tutf8 "$prefix/$manual" 2>/dev/null | wc -l)
    [ "$lines" -gt 20 ] || fail "$manual renders to only $lines lines"
done

if [ "$failures" -ne 0 ]; then
    echo "startup output:"; head -c 2000 "$scratch/startup.txt"
    exit 1
fi
echo "installed and ran: ${#expected_files[@]} files, 3 programs, 3 manuals"
