# The rows of window_freeze_bench.sh for a busy memory and a busy drawing process; sourced by
# it, run after its own runs on its X server with its variables (bin, kelvo, here, runs, out,
# scratch) and its probe_start, their records in its runs.jsonl under "start" names of their
# own:
#   - search as one types on 10,040 memories: the command palette and the Memory page's search
#     field, each key of "session" measured on its own (the longest freeze in the second after
#     it, when the memories it finds have come);
#   - a drawing process that sends frames without waiting: kelvo-graph replaced by the tests'
#     stand-in started with --flood, which answers the first size it is given with 100 frames
#     of the largest picture its frame buffer holds and 100 of the size asked, none awaiting
#     its turn; the longest freeze and the memory after Ctrl+3;
#   - a memory whose write lock another connection holds (sqlite3 in BEGIN IMMEDIATE for the
#     whole start): Copy context from the palette, the Settings' Context Optimization with a
#     budget that is not the default, and a Save in the Memory page's editor.
# They run on the large home ($home, made by make_large_home.sh), each start on a fresh copy of
# it (its logs hard-linked), 8 s after its first paint.

# Where the Memory page's search field lies, the first memory of its list and the editor's
# content, in the main window as it first opens at 1280x800 (from its top-left corner). The
# editor saves on Ctrl+S.
memory_search_click="click:670:143"
memory_first_row_click="click:650:280"
editor_body_click="click:1050:430"

# A start of KelvoAI on a fresh copy of the large home, measured by the probe; $1: the row's
# name, the rest: the probe's options. With $locked set, sqlite3 holds the memory's write lock
# (an immediate transaction) from before the start until the start is over; with $budget set,
# the stored context budget is that many tokens.
busy_start() {
  local row="$1"
  shift
  local copy="$scratch/busy-run"
  rm -rf "$copy" && mkdir -p "$copy/.config/KelvoAI"
  cp -al "$home/.claude" "$copy/.claude"
  cp -a "$home/.local" "$copy/.local"
  local database="$copy/.local/share/KelvoAI/kelvo.sqlite"
  printf '[General]\nsettingsSection=context\n' >"$copy/.config/KelvoAI/KelvoAI.conf"
  [ -z "${budget:-}" ] || sqlite3 "$database" \
    "INSERT OR REPLACE INTO settings (key, value) VALUES ('context_budget', '$budget');"
  local locker="" fifo="$scratch/busy-lock"
  if [ -n "${locked:-}" ]; then
    # Another connection holds the write lock, as kelvo-mcp in a long write would: an
    # immediate transaction, ended when the start is over.
    rm -f "$fifo" && mkfifo "$fifo"
    sqlite3 "$database" <"$fifo" >/dev/null &
    locker=$!
    exec 7>"$fifo"
    printf 'BEGIN IMMEDIATE;\nINSERT INTO activity (kind, message, created_at) VALUES (%s, %s, 0);\n' \
      "'bench'" "'the lock'" >&7
    sleep 0.3
  fi
  probe_start "$copy" "$row" "$@"
  if [ -n "$locker" ]; then
    printf 'ROLLBACK;\n.quit\n' >&7
    exec 7>&-
    wait "$locker"
    rm -f "$fifo"
  fi
}

# The stand-in for kelvo-graph beside a copy of this KelvoAI (hard-linked where it can be), so
# that KelvoAI starts it as its drawing process; $1: the stand-in's option (--flood 100 when
# none), $2: the folder's name in the scratch folder.
flood_programs() {
  local option="${1:---flood 100}" folder="$scratch/${2:-flood-programs}"
  rm -rf "$folder" && mkdir -p "$folder"
  ln "$kelvo" "$folder/KelvoAI" 2>/dev/null || cp "$kelvo" "$folder/KelvoAI"
  printf '#!/bin/sh\nexec %s %s "$@"\n' "'$bin/fake-graph-drawing'" "$option" >"$folder/kelvo-graph"
  chmod 755 "$folder/kelvo-graph"
  echo "$folder"
}

busy_runs() {
  [ -d "$home" ] || "$here/make_large_home.sh" "$home"
  local records="$out/runs.jsonl" typed="s,e,s,s,i,o,n" flooding
  flooding="$(flood_programs)"
  for run in $(seq "$runs"); do
    busy_start search-palette --observe 8000 --settle 1000 --keys "@ctrl+k,$typed" >>"$records" \
      || echo "the palette's search of run $run failed: $out/probe-search-palette.log" >&2
    busy_start search-memory --observe 8000 --settle 1000 --keys "@ctrl+4,@$memory_search_click,$typed" >>"$records" \
      || echo "the Memory page's search of run $run failed: $out/probe-search-memory.log" >&2
    # A window that answers nothing for a minute fails the probe: that run has no record.
    kelvo="$flooding/KelvoAI" busy_start flood --observe 8000 --settle 4000 --keys "ctrl+3,ctrl+1" >>"$records" \
      || echo "the flooding drawing process of run $run failed: $out/probe-flood.log" >&2
    locked=1 budget=8000 busy_start locked-writes --observe 8000 --settle 3000 \
      --keys "@ctrl+k,@type:copy context of project 00,return,ctrl+comma" >>"$records" \
      || echo "the writes under a lock of run $run failed: $out/probe-locked-writes.log" >&2
    locked=1 busy_start locked-save --observe 8000 --settle 3000 \
      --keys "@ctrl+4,@$memory_first_row_click,@$editor_body_click,@type:x,ctrl+s" >>"$records" \
      || echo "the save under a lock of run $run failed: $out/probe-locked-save.log" >&2
    echo "busy rows: run $run of $runs done" >&2
  done
  rm -rf "$scratch/busy-run" "$flooding"
}

# Through the script's figure(), once the runs are in.
busy_figures() {
  key_figures search-palette "palette, 10,040 memories" "s e s s i o n"
  key_figures search-memory "Memory page search" "s e s s i o n"
  figure flood "flooding drawing process: Ctrl+3, longest freeze" ".pages[0].freeze_ms"
  figure flood "flooding drawing process: KelvoAI peak memory (MB)" ".pages[0].peak_rss_mb"
  figure flood "flooding drawing process: Ctrl+1 after, longest freeze" ".pages[1].freeze_ms"
  figure locked-writes "write lock held: start, longest freeze in 8 s" .startup_freeze_ms
  figure locked-writes "write lock held: Copy context (palette)" ".pages[0].freeze_ms"
  figure locked-writes "write lock held: Settings > Context (budget 8,000)" ".pages[1].freeze_ms"
  figure locked-save "write lock held: the memory editor's Save" ".pages[0].freeze_ms"
}
