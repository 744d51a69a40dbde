# The rows of window_freeze_bench.sh for what an AI client may write and a drawing process may
# send: sourced by it after memory_rows.sh and busy_rows.sh, run on its X server with its
# variables (bin, kelvo, here, runs, out, scratch, home), its probe_start and busy_rows.sh's
# busy_start and flood_programs (each start on a fresh copy of its home), their records in its
# runs.jsonl under "start" names of their own:
#   - a title of 256 KiB (written through kelvo-mcp, which keeps it whole) on the large home:
#     Ctrl+4 (the Memory page lists it first, as the newest), a click on its row (the editor
#     opens on it), and "endless" typed into the command palette, which lists it (each key
#     measured on its own);
#   - a drawing process that floods selections: kelvo-graph replaced by the tests' stand-in
#     started with --flood-selections 100, which sends 100 "select" messages of the graph's
#     nodes every 100 ms for as long as it runs; Ctrl+3, then Ctrl+4 and Ctrl+1 while it goes on;
#   - Preview of a body of 100,000 and of 1,000,000 "<" (no ">" after them), on a small home:
#     Ctrl+4, a click on its row, a click on Preview; for 1,000,000, also the quit (Ctrl+Q)
#     200 ms after the click on Preview, while the body is still being read.

hostile_title_home="${hostile_title_home:-/tmp/kelvo-window-bench-home-title}"
hostile_angles_home="${hostile_angles_home:-/tmp/kelvo-window-bench-home-angles}"
hostile_angle_counts="100000 1000000"

# Writes, through kelvo-mcp into the home $1, a project "Project hostile" and in it a note with
# the title $2 and the body $3, the home's newest memory.
hostile_write() {
  local into="$1" title="$2" body="$3" refused
  refused=$(
    {
      printf '%s\n' '{"jsonrpc":"2.0","id":0,"method":"initialize","params":{"protocolVersion":"2025-11-25","capabilities":{},"clientInfo":{"name":"claude-code","version":"1"}}}'
      printf '%s\n' '{"jsonrpc":"2.0","method":"notifications/initialized"}'
      printf '%s\n' '{"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"kelvo_setup_project","arguments":{"name":"Project hostile","root_path":"/home/dev/work/project-hostile","description":"What an AI client may write."}}}'
      printf '{"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"kelvo_remember","arguments":{"project":"/home/dev/work/project-hostile","kind":"note","reliability":"verified","title":"%s","body":"%s"}}}\n' \
        "$title" "$body"
    } | env -u KELVO_DB_PATH -u XDG_DATA_HOME HOME="$into" "$bin/kelvo-mcp" 2>/dev/null | grep -c '"isError":true' || true
  )
  [ "$refused" = 0 ] || { echo "kelvo-mcp refused $refused calls in $into" >&2; return 1; }
}

# The homes, made once: the large home with the long title, and a small home for each count of "<".
hostile_homes() {
  if [ ! -d "$hostile_title_home" ]; then
    mkdir -p "$hostile_title_home"
    cp -al "$home/.claude" "$hostile_title_home/.claude"
    cp -a "$home/.local" "$hostile_title_home/.local"
    local title
    # yes ends on the broken pipe once head has its bytes.
    title="Endless title $(yes 'of very many words' | head -c 262130 | tr '\n' ' ' || true)"
    hostile_write "$hostile_title_home" "$title" "A note whose title an AI client chose."
  fi
  local count
  for count in $hostile_angle_counts; do
    [ -d "$hostile_angles_home-$count" ] && continue
    mkdir -p "$hostile_angles_home-$count/.claude"
    hostile_write "$hostile_angles_home-$count" "Angle brackets" "$(head -c "$count" /dev/zero | tr '\0' '<')"
  done
}

hostile_runs() {
  [ -d "$home" ] || "$here/make_large_home.sh" "$home"
  hostile_homes
  local records="$out/runs.jsonl" selecting count
  selecting="$(flood_programs "--flood-selections 100" selecting-programs)"
  for run in $(seq "$runs"); do
    home="$hostile_title_home" busy_start title-memory --observe 8000 --settle 3000 \
      --keys "ctrl+4,$memory_first_row_click" >>"$records" \
      || echo "the long title on the Memory page, run $run, failed: $out/probe-title-memory.log" >&2
    home="$hostile_title_home" busy_start title-palette --observe 8000 --settle 1000 \
      --keys "@ctrl+k,e,n,d,l,e,s,s" >>"$records" \
      || echo "the long title in the palette, run $run, failed: $out/probe-title-palette.log" >&2
    kelvo="$selecting/KelvoAI" busy_start selections --observe 8000 --settle 4000 \
      --keys "ctrl+3,ctrl+4,ctrl+1" >>"$records" \
      || echo "the flood of selections, run $run, failed: $out/probe-selections.log" >&2
    for count in $hostile_angle_counts; do
      home="$hostile_angles_home-$count" busy_start "angles-$count" --observe 3000 --settle 4000 \
        --keys "ctrl+4,$long_row_click,$preview_click" >>"$records" \
        || echo "Preview of $count '<', run $run, failed: $out/probe-angles-$count.log" >&2
    done
    home="$hostile_angles_home-1000000" busy_start angles-quit --observe 3000 --settle 200 \
      --keys "@ctrl+4,@$long_row_click,$preview_click" --quit ctrl+q >>"$records" \
      || echo "the quit during Preview, run $run, failed: $out/probe-angles-quit.log" >&2
    echo "hostile rows: run $run of $runs done" >&2
  done
  rm -rf "$scratch/busy-run" "$selecting"
}

# Through the script's figure(), once the runs are in.
hostile_figures() {
  figure title-memory "256 KiB title: Ctrl+4 Memory, longest freeze" ".pages[0].freeze_ms"
  figure title-memory "256 KiB title: its row clicked, longest freeze" ".pages[1].freeze_ms"
  figure title-memory "256 KiB title: Memory page, thread's time" '[.pages[].window_thread_cpu_ms] | add'
  key_figures title-palette "256 KiB title, palette" "e n d l e s s"
  figure selections "flooded selections: Ctrl+3, longest freeze" ".pages[0].freeze_ms"
  figure selections "flooded selections: Ctrl+3, thread's time" ".pages[0].window_thread_cpu_ms"
  figure selections "flooded selections: Ctrl+4 after, longest freeze" ".pages[1].freeze_ms"
  figure selections "flooded selections: Ctrl+1 after, longest freeze" ".pages[2].freeze_ms"
  local count
  for count in $hostile_angle_counts; do
    figure "angles-$count" "$count '<': row clicked, longest freeze" ".pages[1].freeze_ms"
    figure "angles-$count" "$count '<': Preview, longest freeze" ".pages[2].freeze_ms"
    figure "angles-$count" "$count '<': Preview, thread's time" ".pages[2].window_thread_cpu_ms"
  done
  figure angles-quit "1,000,000 '<': quit 200 ms after Preview -> process gone" .quit_ms
}
