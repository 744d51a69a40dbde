#!/usr/bin/env bash
# Starts the real KelvoAI on a large home under Xvfb + openbox and reports, over several
# runs, start -> first paint and the longest time the window answers nothing: after the
# first paint, and after each page shortcut. See README.md.
#   bench/Window/window_freeze_bench.sh [--runs N] [--home FOLDER] [--out FOLDER] [--graph-only | --reading-only]
#                                       [--programs FOLDER] [--memory-home FOLDER] [--memory-only]
#                                       [--long-memory-only] [--long-views-only] [--sessions-home FOLDER]
#                                       [--sessions-only] [--busy-only] [--hostile-only] [--client-only]
#                                       [--display N]
# --home: a home made by make_large_home.sh (made once into /tmp/kelvo-window-bench-home when
# not given); every run starts from a copy of it, so each first start is a first start.
# --graph-only: only the knowledge graph's start of each run (graph_start below).
# --reading-only: only the quit during the first reading of each run (reading_quit_start).
# --programs: the folder of the KelvoAI to measure, another build's to compare with this one;
# this build's when not given.
# The memory rows (memory_rows.sh) run after the pages' runs, on --memory-home (made once into
# /tmp/kelvo-window-bench-home-big); --memory-only runs them alone, --long-memory-only only those
# of a long memory (on /tmp/kelvo-window-bench-home-long), with the rows of three long memories
# on the views that show their text (long_memory_views.sh), which --long-views-only runs
# alone. The rows of the pages that read the memory (session_rows.sh) run then too, on
# --sessions-home (made once into /tmp/kelvo-window-bench-home-sessions); --sessions-only runs
# them alone. The rows of a busy memory and a busy drawing process (busy_rows.sh: search as one
# types, a drawing process that floods, writes while another connection holds the write lock)
# run last, on --home; --busy-only runs them alone. The rows of what an AI client may write and
# a drawing process may send (hostile_rows.sh: a long title, a flood of selections, Preview of
# many "<") run after them; --hostile-only runs them alone. The rows of an AI client's habits
# (client_rows.sh: a memory of many versions, a project with a 5 MiB memory, the palette's
# keys) follow them; --client-only runs them alone.
# --display: the number of the X display to start Xvfb on (on a machine others share); a free
# one when not given.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
bin="$(cd "$here/../.." && pwd)/build/ci/bin"

runs=5
home=/tmp/kelvo-window-bench-home
out=""
programs=""
graph_only=false
memory_home=/tmp/kelvo-window-bench-home-big
memory_only=false
long_memory_only=false
long_views_only=false
display=""
reading_only=false
sessions_home=/tmp/kelvo-window-bench-home-sessions
sessions_only=false
busy_only=false
hostile_only=false
client_only=false
while [ $# -gt 0 ]; do
  case "$1" in
    --graph-only) graph_only=true; shift ;;
    --reading-only) reading_only=true; shift ;;
    --runs) runs="$2"; shift 2 ;;
    --home) home="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    --programs) programs="$2"; shift 2 ;;
    --memory-home) memory_home="$2"; shift 2 ;;
    --memory-only) memory_only=true; shift ;;
    --long-memory-only) memory_only=true; long_memory_only=true; shift ;;
    --long-views-only) memory_only=true; long_views_only=true; shift ;;
    --sessions-home) sessions_home="$2"; shift 2 ;;
    --sessions-only) sessions_only=true; shift ;;
    --busy-only) busy_only=true; shift ;;
    --hostile-only) hostile_only=true; shift ;;
    --client-only) client_only=true; shift ;;
    --display) display="$2"; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
for program in KelvoAI window_probe fake-claude-desktop; do
  [ -x "$bin/$program" ] || { echo "build first: $bin/$program is missing" >&2; exit 2; }
done
kelvo="${programs:-$bin}/KelvoAI"
[ -x "$kelvo" ] || { echo "no KelvoAI in ${programs:-$bin}" >&2; exit 2; }
for tool in Xvfb openbox dbus-run-session jq sqlite3; do
  command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/setup" >&2; exit 2; }
done
$memory_only || $sessions_only || $client_only || [ -d "$home" ] || "$here/make_large_home.sh" "$home"
# shellcheck source=busy_rows.sh
source "$here/busy_rows.sh"
# shellcheck source=memory_rows.sh
source "$here/memory_rows.sh"
# shellcheck source=long_memory_views.sh
source "$here/long_memory_views.sh"
# shellcheck source=session_rows.sh
source "$here/session_rows.sh"
# shellcheck source=hostile_rows.sh
source "$here/hostile_rows.sh"
# shellcheck source=client_rows.sh
source "$here/client_rows.sh"

scratch="$(mktemp -d)"
out="${out:-$scratch}"
mkdir -p "$out"
cleanup() {
  [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$scratch/run"
}
trap cleanup EXIT

# An X server on a free display (or the one asked for), and a window manager as on a desktop.
if [ -n "$display" ]; then
  Xvfb ":$display" -screen 0 1280x800x24 -nolisten tcp 2>/dev/null &
  for _ in $(seq 100); do [ -S "/tmp/.X11-unix/X$display" ] && break; sleep 0.05; done
  echo "$display" >"$scratch/display"
else
  Xvfb -displayfd 5 -screen 0 1280x800x24 -nolisten tcp 5>"$scratch/display" 2>/dev/null &
fi
xvfb=$!
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$scratch/display")"
openbox >/dev/null 2>&1 &
wm=$!
sleep 1

# Chromium refuses to run as root inside its sandbox.
[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1

# Memory page, graph, projects, motion studio, then memory and graph again, the dashboard.
keys=ctrl+4,ctrl+3,ctrl+2,ctrl+6,ctrl+4,ctrl+3,ctrl+1
# Each start ends with the application's own quit, measured (see quit_figures).
quit=ctrl+q

# A start of KelvoAI on the home $1, measured by the probe; $2: the start's name in the
# record, the rest: the probe's options. Prints the probe's record with that name and the load.
probe_start() {
  local copy="$1" which="$2"
  shift 2
  local runtime="$scratch/runtime-$which"
  rm -rf "$runtime" && mkdir -m 700 "$runtime"
  local load
  load=$(cut -d' ' -f1-3 /proc/loadavg)
  # A session bus as on a desktop: without one, D-Bus users start one themselves.
  HOME="$copy" XDG_RUNTIME_DIR="$runtime" \
    dbus-run-session -- "$bin/window_probe" "$@" -- "$kelvo" 2>"$out/probe-$which.log" \
    | jq -c --arg start "$which" --arg load "$load" '. + {start: $start, load: $load}'
}

# One start on a copy of the home: the logs are hard links (nothing writes them), the rest
# is copied. $1: the copy, $2: which start.
start() {
  local copy="$1" which="$2"
  probe_start "$copy" "$which" --observe 8000 --settle 4000 --quit "$quit" \
    $([ "$which" = first ] && echo "--keys $keys")
}

# Once 35 s have passed since the graph was left (its drawing process let go with all it
# took), the graph is opened again: that later visit's freeze and window thread's time.
keys_after_graph=ctrl+3
# The knowledge graph on its own start on the same home: the time until its nodes show, the
# processor time and memory of the program with all its helper processes while it is shown,
# and the memory 35 s after leaving it. $1: the copy.
graph_start() {
  probe_start "$1" graph --observe 8000 --graph --keys-after-graph "$keys_after_graph"
}

# The quit as on a desktop where Claude Desktop is installed (the quit gives claude:// links
# back to it through xdg-mime) while a claude run goes on (the status check at start, here
# one that never ends): a start of its own on each copy, quit 8 s after its first paint.
quit_start() {
  local copy="$1"
  mkdir -p "$copy/.local/bin" "$copy/.local/share/applications"
  printf '#!/bin/sh\nsleep 600 &\nwait\n' >"$copy/.local/bin/claude"
  chmod 755 "$copy/.local/bin/claude"
  printf '[Desktop Entry]\nType=Application\nName=Claude\nExec=%s %%u\nMimeType=x-scheme-handler/claude;\n' \
    "$bin/fake-claude-desktop" >"$copy/.local/share/applications/claude.desktop"
  KELVO_CLAUDE_DESKTOP="$bin/fake-claude-desktop" probe_start "$copy" quit --observe 8000 --quit "$quit"
  rm -f "$copy/.local/bin/claude" "$copy/.local/share/applications/claude.desktop"
}

# A quit during the first reading of the usage log: a start on a home whose logs are the
# large home's linked $reading_copies times over (several GB to read, as a home of years of
# Claude Code with a cold disk cache reads for seconds), quit 300 ms after its first paint.
# Its record says whether the usage cache was written before the process ended: a reading
# that stops at the quit writes none, one that the quit waits for writes it.
reading_copies=32
reading_quit_start() {
  local copy="$scratch/reading" project k
  rm -rf "$copy"
  mkdir -p "$copy/.claude/projects"
  for k in $(seq "$reading_copies"); do
    for project in "$home/.claude/projects/"*; do
      cp -al "$project" "$copy/.claude/projects/$(basename "$project")-$k"
    done
  done
  cp -a "$home/.local" "$copy/.local"
  local cache="$copy/.local/share/KelvoAI/usage-cache-v2.json"
  rm -f "$cache"
  local record
  record=$(probe_start "$copy" reading --observe 300 --quit "$quit")
  local written=false
  [ -e "$cache" ] && written=true
  jq -c --argjson written "$written" '. + {usage_cache_written: $written}' <<<"$record"
  rm -rf "$copy"
}

for run in $(seq "$runs"); do
  $memory_only && break
  $sessions_only && break
  $busy_only && break
  $hostile_only && break
  $client_only && break
  if $reading_only; then
    reading_quit_start >>"$out/runs.jsonl" || echo "the reading start of run $run failed: $out/probe-reading.log" >&2
    echo "run $run of $runs done" >&2
    continue
  fi
  copy="$scratch/run"
  rm -rf "$copy"
  mkdir -p "$copy"
  cp -al "$home/.claude" "$copy/.claude"
  cp -a "$home/.local" "$copy/.local"
  for which in first second; do
    $graph_only && break
    start "$copy" "$which" >>"$out/runs.jsonl" || echo "the $which start of run $run failed: $out/probe-$which.log" >&2
  done
  graph_start "$copy" >>"$out/runs.jsonl" || echo "the graph start of run $run failed: $out/probe-graph.log" >&2
  $graph_only || quit_start "$copy" >>"$out/runs.jsonl" || echo "the quit start of run $run failed: $out/probe-quit.log" >&2
  $graph_only || reading_quit_start >>"$out/runs.jsonl" || echo "the reading start of run $run failed: $out/probe-reading.log" >&2
  echo "run $run of $runs done" >&2
done
if $long_views_only; then
  long_view_runs
elif $long_memory_only; then
  long_memory_runs
  long_view_runs
elif ! $busy_only && ! $hostile_only && ! $client_only; then
  $graph_only || $reading_only || $sessions_only || { memory_runs; long_view_runs; }
  $graph_only || $reading_only || $memory_only || sessions_runs
fi
only_other_rows() { $graph_only || $reading_only || $memory_only || $sessions_only; }
only_other_rows || $hostile_only || $client_only || busy_runs
only_other_rows || $busy_only || $client_only || hostile_runs
only_other_rows || $busy_only || $hostile_only || client_runs

# min / median / max of one figure over the runs of one start.
figure() {
  local which="$1" label="$2" expression="$3"
  jq -r --arg start "$which" "select(.start == \$start) | $expression" "$out/runs.jsonl" | sort -n \
    | awk -v label="$label" '{ v[NR] = $1 } END {
        if (NR == 0) exit;
        printf "%-52s %8.0f %8.0f %8.0f\n", label, v[1], v[int((NR + 1) / 2)], v[NR] }'
}

# The longest freeze after each key of a start that typed one key a page, then the window
# thread's time over all of them: $1 the start, $2 the figures' label, $3 the keys.
key_figures() {
  local which="$1" label="$2" keys="$3" i=0 key
  for key in $keys; do
    figure "$which" "$label: key $((i + 1)) '$key'" ".pages[$i].freeze_ms"
    i=$((i + 1))
  done
  figure "$which" "$label: thread's time, all keys" '[.pages[].window_thread_cpu_ms] | add'
}

# The quit: from the key to the window gone and to the process gone, and the longest time
# the window answered nothing while it was still shown.
quit_figures() {
  local which label
  for which in first second quit reading; do
    case "$which" in
      first) label="first start, pages visited" ;;
      second) label="second start" ;;
      quit) label="Claude Desktop, claude running" ;;
      reading) label="during the first reading" ;;
    esac
    figure "$which" "quit ($label): longest freeze" .quit_freeze_ms
    figure "$which" "quit ($label) -> window gone" .quit_window_gone_ms
    figure "$which" "quit ($label) -> process gone" .quit_ms
  done
  jq -rs '[.[] | select(.start == "reading")] | select(length > 0)
    | "quit during the first reading: usage cache written in \(map(select(.usage_cache_written)) | length) of \(length) runs"' \
    "$out/runs.jsonl"
}

printf "%-52s %8s %8s %8s\n" "figure (ms; MB for memory)" min median max
figure first "first start: start -> window shown" .listed_ms
figure first "first start: start -> first paint" .first_paint_ms
figure first "first start: window thread's time to first paint" .first_paint_cpu_ms
figure first "first start: longest freeze after it" .startup_freeze_ms
figure first "first start: window thread's time in 8 s after" .startup_cpu_ms
i=0
for chord in ${keys//,/ }; do
  figure first "page $chord (visit $((i + 1))): longest freeze" ".pages[$i].freeze_ms"
  figure first "page $chord (visit $((i + 1))): first repaint" ".pages[$i].repaint_ms"
  figure first "page $chord (visit $((i + 1))): window thread's time" ".pages[$i].window_thread_cpu_ms"
  i=$((i + 1))
done
figure first "KelvoAI peak memory, 8 s after the first paint" .startup_peak_rss_mb
figure first "KelvoAI peak memory, Memory page opened" ".pages[0].peak_rss_mb"
figure first "KelvoAI peak memory, graph opened" ".pages[1].peak_rss_mb"
figure first "KelvoAI peak memory, every page visited" .peak_rss_mb
figure first "first start: memory of what KelvoAI started, at the end" .helpers_rss_mb
figure second "second start: start -> window shown" .listed_ms
figure second "second start: start -> first paint" .first_paint_ms
figure second "second start: longest freeze after it" .startup_freeze_ms
graph_figures() {
  figure graph "graph: Ctrl+3 -> nodes drawn (ms)" .graph.drawn_ms
  figure graph "graph: processor % until drawn (100 = a core)" .graph.cpu_until_drawn_pct
  figure graph "graph: processor % in the 5 s after drawn" .graph.cpu_settling_pct
  figure graph "graph: processor % 5-15 s after drawn" .graph.cpu_settled_pct
  figure graph "all processes' resident MB: dashboard" .graph.rss_before_mb
  figure graph "all processes' resident MB: graph shown (15 s)" .graph.rss_shown_mb
  figure graph "all processes' resident MB: graph's peak" .graph.rss_peak_mb
  figure graph "all processes' resident MB: 35 s after leaving" .graph.rss_after_mb
  figure graph "all processes' PSS MB: dashboard" .graph.pss_before_mb
  figure graph "all processes' PSS MB: graph shown (15 s)" .graph.pss_shown_mb
  figure graph "all processes' PSS MB: 35 s after leaving" .graph.pss_after_mb
}
graph_figures
quit_figures
again_figures() {
  figure graph "graph again, 35 s after leaving: longest freeze" ".pages_after_graph[0].freeze_ms"
  figure graph "graph again, 35 s after leaving: first repaint" ".pages_after_graph[0].repaint_ms"
  figure graph "graph again, 35 s after leaving: window thread's time" ".pages_after_graph[0].window_thread_cpu_ms"
}
again_figures
memory_figures
long_view_figures
sessions_figures
busy_figures
hostile_figures
client_figures
echo "load (1, 5, 15 min) at each start:"
jq -r '"  \(.start): \(.load)"' "$out/runs.jsonl"
echo "every run: $out/runs.jsonl"
