#!/usr/bin/env bash
# Builds korvane and starts it at the console in a working folder outside the
# source tree (default ~/korvane-play), where it reads korvane.ini and writes
# games.txt and its logs.  The example korvane.ini and the test suites of
# suites/ (run from the main menu's key 5 by their short codes) are copied
# there when the folder has none of its own.
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
work_dir="${1:-$HOME/korvane-play}"

cmake -S "$source_dir" -B "$source_dir/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$source_dir/build" -j2 --target korvane
mkdir -p "$work_dir"
[ -f "$work_dir/korvane.ini" ] || cp "$source_dir/korvane.ini" "$work_dir/korvane.ini"
for suite in "$source_dir"/suites/*.epd; do
  [ -f "$work_dir/$(basename "$suite")" ] || cp "$suite" "$work_dir/"
done
cd "$work_dir"
exec "$source_dir/build/korvane"
