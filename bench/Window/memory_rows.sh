# The rows of window_freeze_bench.sh for the memory's copies and long lists; sourced by it,
# run after its own runs on its X server with its variables (bin, kelvo, here, runs, out, scratch)
# and its probe_start, their records in its runs.jsonl under "start" names of their own:
#   - Settings > Back Up Now…: the longest freeze after the folder chooser is accepted (the
#     memory is copied then), and that the backup was written;
#   - a project's Memory tab at 500 and at 2,000 memories: the longest freeze and the first
#     repaint after the tab is clicked (and, before it, after the project is opened from the
#     command palette);
#   - a start while another program holds the memory database locked for 6 s: start -> first
#     paint, and the longest freeze in the 8 s after it (the memory opens in them).
# They run on a home like the large one with one more project, of 2,000 memories (made once
# into $memory_home), each start on a fresh copy of it (its logs hard-linked).
# The rows of a long memory (long_memory_runs) run on a home of their own, made once into
# $long_home by make_long_memory_home.sh: one project whose newest memory is 1 MiB of prose.
#   - its Memory tab: the longest freeze after the tab is clicked, then after a click on the
#     long memory's card and after a second click on it;
#   - the Memory page: after Ctrl+4, after a click on the long memory's row (its editor opens,
#     with an earlier version as long), and after a click on the editor's Preview.

# Where the workspace's Memory tab lies in the main window as it first opens at 1280x800
# (from its top-left corner).
memory_tab_click="click:592:184"
# Where the first card's body lies in that tab (the long memory, the project's newest), where
# the long memory's row lies on the Memory page, and the editor's Preview there.
long_card_click="click:699:400"
long_row_click="click:599:280"
preview_click="click:1201:310"
long_home="${long_home:-/tmp/kelvo-window-bench-home-long}"
# Where Back Up Now… lies, in the Settings window that opens centred over the main window on
# Backup & Restore (from the main window's top-left corner).
back_up_click="click:548:491"

# A start of KelvoAI on a fresh copy of the home, measured by the probe; $1: the row's name,
# the rest: the probe's options. Prints the probe's line with the row's name and the load.
# The copy is of $from_home when it is set.
memory_start() {
  local row="$1"
  shift
  local copy="$scratch/memory-run" from="${from_home:-$memory_home}"
  rm -rf "$copy" && mkdir -p "$copy/Documents" "$copy/.config/KelvoAI"
  cp -al "$from/.claude" "$copy/.claude"
  cp -a "$from/.local" "$copy/.local"
  # Settings opens on Backup & Restore.
  printf '[General]\nsettingsSection=backup\n' >"$copy/.config/KelvoAI/KelvoAI.conf"
  local locker=""
  if [ "$row" = locked ]; then
    # Another program holds the database locked, as an AI client in a long write would.
    { printf 'PRAGMA locking_mode = EXCLUSIVE;\nBEGIN EXCLUSIVE;\nSELECT count(*) FROM nodes;\n'; sleep 6; echo 'COMMIT;'; } \
      | sqlite3 "$copy/.local/share/KelvoAI/kelvo.sqlite" >/dev/null &
    locker=$!
    sleep 0.3
  fi
  probe_start "$copy" "$row" "$@"
  [ -z "$locker" ] || wait "$locker"
  if [ "$row" = backup ] && ! ls -d "$copy"/Documents/*.kelvobackup >/dev/null 2>&1; then
    echo "Back Up Now wrote no backup: $out/probe-$row.log" >&2
  fi
}

memory_runs() {
  [ -d "$memory_home" ] || "$here/make_large_home.sh" "$memory_home" --big-project 2000
  local records="$out/runs.jsonl"
  for run in $(seq "$runs"); do
    memory_start backup --observe 3000 --settle 4000 \
      --keys "@ctrl+comma,@$back_up_click,return" >>"$records"
    memory_start tab-500 --observe 3000 --settle 4000 \
      --keys "@ctrl+k,@type:project 00,return,$memory_tab_click" >>"$records"
    memory_start tab-2000 --observe 3000 --settle 4000 \
      --keys "@ctrl+k,@type:project 20 big,return,$memory_tab_click" >>"$records"
    memory_start locked --observe 8000 >>"$records"
    echo "memory rows: run $run of $runs done" >&2
  done
  rm -rf "$scratch/memory-run"
  long_memory_runs
}

long_memory_runs() {
  [ -d "$long_home" ] || "$here/make_long_memory_home.sh" "$long_home"
  local records="$out/runs.jsonl"
  for run in $(seq "$runs"); do
    from_home="$long_home" memory_start long-tab --observe 3000 --settle 4000 \
      --keys "@ctrl+k,@type:project long,return,$memory_tab_click,$long_card_click,$long_card_click" >>"$records"
    from_home="$long_home" memory_start long-page --observe 3000 --settle 4000 \
      --keys "ctrl+4,$long_row_click,$preview_click" >>"$records"
    echo "long memory rows: run $run of $runs done" >&2
  done
  rm -rf "$scratch/memory-run"
}

# Through the script's figure(), once the runs are in.
memory_figures() {
  figure backup "Back Up Now (12,040 memories): longest freeze" ".pages[0].freeze_ms"
  figure backup "Back Up Now: window thread's time (4 s)" ".pages[0].window_thread_cpu_ms"
  for size in 500 2000; do
    figure "tab-$size" "project of $size opened: longest freeze" ".pages[0].freeze_ms"
    figure "tab-$size" "project of $size, Memory tab: longest freeze" ".pages[1].freeze_ms"
    figure "tab-$size" "project of $size, Memory tab: first repaint" ".pages[1].repaint_ms"
    figure "tab-$size" "project of $size, Memory tab: thread's time (4 s)" ".pages[1].window_thread_cpu_ms"
  done
  figure locked "memory locked 6 s: start -> first paint" .first_paint_ms
  figure locked "memory locked 6 s: longest freeze in 8 s after" .startup_freeze_ms
  long_memory_figures
}

long_memory_figures() {
  local i=1 step
  for step in "Memory tab" "click on its card" "next click"; do
    figure long-tab "1 MiB memory, $step: longest freeze" ".pages[$i].freeze_ms"
    figure long-tab "1 MiB memory, $step: thread's time" ".pages[$i].window_thread_cpu_ms"
    i=$((i + 1))
  done
  i=0
  for step in "Ctrl+4 Memory" "editor opened" "preview"; do
    figure long-page "1 MiB memory, $step: longest freeze" ".pages[$i].freeze_ms"
    figure long-page "1 MiB memory, $step: thread's time" ".pages[$i].window_thread_cpu_ms"
    i=$((i + 1))
  done
}
