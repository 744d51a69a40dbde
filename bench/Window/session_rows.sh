# The rows of window_freeze_bench.sh for the pages that read the memory, on a home with 1,000
# logged sessions; sourced by it, run after its own runs on its X server with its variables
# (bin, kelvo, here, runs, out, scratch) and its probe_start, their records in its runs.jsonl
# under the start name "sessions":
#   - Ctrl+2 Projects, Ctrl+1 Dashboard, Ctrl+6 Motion Studio, Ctrl+4 Memory and its Session
#     History, Skills (from the command palette): the longest freeze after each;
#   - the pages again: leaving the graph quickly for the dashboard, then Projects and Motion
#     Studio a second time, when what they read is kept from the first visit.
# They run on a home like the large one with 1,000 logged sessions in place of 200 (made once
# into $sessions_home), each start on a fresh copy of it (its logs hard-linked), 8 s after its
# first paint, when the usage log has been read.

# Where "Session History" lies among the Memory page's categories, in the main window as it
# first opens at 1280x800 (from its top-left corner).
session_history_click="click:334:380"

sessions_runs() {
  [ -d "$sessions_home" ] || "$here/make_large_home.sh" "$sessions_home" --logged-sessions 1000
  local copy="$scratch/sessions-run"
  local keys="ctrl+2,ctrl+1,ctrl+6,ctrl+4,$session_history_click,@ctrl+k,@type:go to skills,return"
  keys="$keys,@ctrl+3,ctrl+1,ctrl+2,ctrl+6"
  for run in $(seq "$runs"); do
    rm -rf "$copy" && mkdir -p "$copy"
    cp -al "$sessions_home/.claude" "$copy/.claude"
    cp -a "$sessions_home/.local" "$copy/.local"
    probe_start "$copy" sessions --observe 8000 --settle 3000 --move 300 --keys "$keys" >>"$out/runs.jsonl" \
      || echo "the sessions start of run $run failed: $out/probe-sessions.log" >&2
    echo "sessions rows: run $run of $runs done" >&2
  done
  rm -rf "$copy"
}

# Through the script's figure(), once the runs are in.
sessions_figures() {
  local i=0 label
  for label in "Ctrl+2 Projects" "Ctrl+1 Dashboard" "Ctrl+6 Motion Studio" "Ctrl+4 Memory" \
    "Memory > Session History" "Skills" "Ctrl+1 Dashboard, graph left at once" "Ctrl+2 Projects again" \
    "Ctrl+6 Motion Studio again"; do
    figure sessions "1,000 sessions: $label: longest freeze" ".pages[$i].freeze_ms"
    figure sessions "1,000 sessions: $label: window thread's time" ".pages[$i].window_thread_cpu_ms"
    i=$((i + 1))
  done
}
