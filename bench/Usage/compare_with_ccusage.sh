#!/usr/bin/env bash
# Times the usage index against ccusage (the native build of the pinned version in peer/)
# over the same Claude Code configuration folder, in alternating runs.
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
ccusage="$here/peer/node_modules/@ccusage/ccusage-linux-x64/bin/ccusage"

for program in usage_index_bench usage_log_generator; do
  [ -x "$bin/$program" ] || { echo "build first: $bin/$program is missing" >&2; exit 2; }
done
if [ ! -f "$ccusage" ]; then
  (cd "$here/peer" && npm ci --no-audit --no-fund --loglevel=error)
fi
# The package ships the binary without its execute bit; ccusage's own launcher sets it too.
[ -x "$ccusage" ] || chmod +x "$ccusage"

folder="${1:-}"
if [ -z "$folder" ]; then
  scratch="$(mktemp -d)"
  trap 'rm -rf "$scratch"' EXIT
  folder="$scratch/claude"
  "$bin/usage_log_generator" "$folder"
fi

# Wall seconds of one whole run, its output thrown away.
wall() {
  local TIMEFORMAT='%R'
  { time "$@" >/dev/null 2>&1; } 2>&1
}
field() { sed -n "s/.*\"$1\": \\([0-9.]*\\).*/\\1/p"; }
# min median max of the numbers on standard input
spread() { sort -g | awk '{ v[NR] = $1 } END { print v[1], v[int((NR + 1) / 2)], v[NR] }'; }
load() { cut -d' ' -f1-3 /proc/loadavg; }

load_before=$(load)
"$bin/usage_index_bench" "$folder" >/dev/null # warm the page cache for both
cold=() warm=() restart=() theirs=()
for ((i = 0; i < runs; i++)); do
  out=$("$bin/usage_index_bench" "$folder")
  cold+=("$(field cold_ms <<<"$out")")
  warm+=("$(field warm_ms <<<"$out")")
  restart+=("$(field restart_ms <<<"$out")")
  seconds=$(wall env CLAUDE_CONFIG_DIR="$folder" "$ccusage" claude daily --json --offline)
  theirs+=("$(awk -v s="$seconds" 'BEGIN { print s * 1000 }')")
done
load_after=$(load)

bytes=$(field bytes <<<"$out")
files=$(field files <<<"$out")
read -r _ peer _ < <(printf '%s\n' "${theirs[@]}" | spread)
report() {
  local name="$1"; shift
  read -r low middle high < <(printf '%s\n' "$@" | spread)
  awk -v n="$name" -v l="$low" -v m="$middle" -v h="$high" -v p="$peer" 'BEGIN {
    printf "%-30s %9.1f %9.1f %9.1f ms   %6.3fx ccusage\n", n, l, m, h, m / p }'
}
echo "$files logs, $bytes bytes in $folder; $runs runs; load average $load_before before, $load_after after"
printf '%-30s %9s %9s %9s\n' "" min median max
report "ccusage (whole run)" "${theirs[@]}"
report "cold: no cache" "${cold[@]}"
report "warm: nothing changed" "${warm[@]}"
report "restart: cache read from file" "${restart[@]}"
