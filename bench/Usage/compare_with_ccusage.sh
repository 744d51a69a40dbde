#!/usr/bin/env bash
# Times usage_index_bench against ccusage (the native build of the pinned version in peer/)
# over the same Claude Code configuration folder, whole processes, alternating runs.
#   bench/Usage/compare_with_ccusage.sh [configuration folder] [runs]
# Without a folder, one is generated with usage_log_generator (about 1 GB, 3000 logs) in a
# temporary folder that is removed afterwards. Build first (scripts/test or
# cmake --build --preset ci). ccusage is installed into bench/Usage/peer/node_modules
# from its lockfile on first use; nothing else installs it.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
bin="$root/build/ci/bin"
runs="${2:-5}"

for program in usage_index_bench usage_log_generator; do
  [ -x "$bin/$program" ] || { echo "build first: $bin/$program is missing" >&2; exit 2; }
done
if [ ! -x "$here/peer/node_modules/.bin/ccusage" ]; then
  (cd "$here/peer" && npm ci --no-audit --no-fund --loglevel=error)
fi

folder="${1:-}"
if [ -z "$folder" ]; then
  scratch="$(mktemp -d)"
  trap 'rm -rf "$scratch"' EXIT
  folder="$scratch/claude"
  "$bin/usage_log_generator" "$folder"
fi

# Wall, user and system seconds of one run, its output thrown away.
measure() {
  local TIMEFORMAT='%R %U %S'
  { time "$@" >/dev/null 2>&1; } 2>&1
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

ours=() theirs=()
"$bin/usage_index_bench" "$folder" >/dev/null # warm the page cache for both
for ((i = 0; i < runs; i++)); do
  ours+=("$(measure "$bin/usage_index_bench" "$folder")")
  theirs+=("$(measure env CLAUDE_CONFIG_DIR="$folder" "$here/peer/node_modules/.bin/ccusage" \
    claude daily --json --offline)")
done

bytes=$("$bin/usage_index_bench" "$folder" | sed -n 's/.*"bytes": \([0-9]*\).*/\1/p')
report() {
  local name="$1"; shift
  local wall user sys
  wall=$(printf '%s\n' "$@" | awk '{ print $1 }' | median)
  user=$(printf '%s\n' "$@" | awk '{ print $2 }' | median)
  sys=$(printf '%s\n' "$@" | awk '{ print $3 }' | median)
  awk -v n="$name" -v w="$wall" -v u="$user" -v s="$sys" -v b="$bytes" 'BEGIN {
    printf "%-18s wall %6.2f s  user %6.2f s  sys %5.2f s  %7.0f MB/s\n", n, w, u, s, b / w / 1e6 }'
}
echo "$bytes bytes of logs in $folder, median of $runs runs"
report usage_index_bench "${ours[@]}"
report ccusage "${theirs[@]}"
echo "usage_index_bench indexes twice per run (cold, then warm) and writes its cache."
