#!/usr/bin/env bash
# Builds korvane and starts it at the console in a working folder outside the
# source tree (default ~/korvane-play), where it reads korvane.ini and writes
# games.txt and its logs.  The example korvane.ini is copied there when the
# folder has none.
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
work_dir="${1:-$HOME/korvane-play}"

cmake -S "$source_dir" -B "$source_dir/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$source_dir/build" -j2 --target korvane
mkdir -p "$work_dir"
[ -f "$work_dir/korvane.ini" ] || cp "$source_dir/korvane.ini" "$work_dir/korvane.ini"
cd "$work_dir"
exec "$source_dir/build/korvane"
