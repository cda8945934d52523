#!/usr/bin/env bash
# Lists every include of korvane's engine that points from a lower layer to
# a higher one, and fails when there is any.  The layers, bottom to top, are
# the folders of engine/ in this order (README, "Architecture"):
layers=(io config board rules eval search time console shell)
set -euo pipefail
cd "$(dirname "$0")/../engine"
rank() {
  local i
  for i in "${!layers[@]}"; do
    [[ ${layers[$i]} == "$1" ]] && { echo "$i"; return; }
  done
  echo "unknown layer: $1" >&2
  exit 2
}
count=0
while IFS= read -r line; do
  file=${line%%:*}
  target=${line#*#include \"engine/}
  from_layer=${file%%/*}
  to_layer=${target%%/*}
  if (( $(rank "$to_layer") > $(rank "$from_layer") )); then
    echo "upward: $file -> engine/${target%\"*}"
    count=$((count + 1))
  fi
done < <(grep -rH '^#include "engine/' --include=*.h --include=*.cpp . | sed 's|^\./||')
echo "upward includes: $count"
(( count == 0 ))
