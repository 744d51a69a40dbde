# The rows of window_freeze_bench.sh for what an AI client's habits leave in the memory:
# sourced by it, run after its own runs on its X server with its variables (bin, kelvo, here,
# home, runs, out, scratch, long_row_click) and its long_view_start and busy_start,
# their records in its runs.jsonl under start names of their own ("client-..."):
#   - a memory of 1,000 versions (a task note an AI client updated 1,000 times, 1 KiB each) and
#     a 1 MiB memory of 60 versions, each on a home made once by make_versions_home.sh: Ctrl+4,
#     then a click on the memory's row (the editor opens with its history): the longest freeze
#     and the window thread's time in the 4 s after the click, and KelvoAI's peak memory;
#   - a project with a 5 MiB memory (make_versions_home.sh with one version of 5 MiB): Ctrl+2,
#     a click on the project's card (its workspace opens), then its Copy context from the
#     palette (Ctrl+K, "copy context of project versions", Return: the header's button does the
#     same, and the probe's synthetic click does not reach it);
#   - the command palette's keys on the large home, "session" typed after Ctrl+K, each key's
#     longest freeze in the second after it.
# Each start on a fresh copy of its home, 8 s after its first paint.

# Where the Projects page shows its one project's card, in the main window as it first opens
# at 1280x800 (from its top-left corner).
client_project_click="click:317:340"
client_versions_home="${client_versions_home:-/tmp/kelvo-window-bench-home-versions}"
client_long_versions_home="${client_long_versions_home:-/tmp/kelvo-window-bench-home-versions-1mib}"
client_project_home="${client_project_home:-/tmp/kelvo-window-bench-home-project-5mib}"

client_runs() {
  [ -d "$client_versions_home" ] || "$here/make_versions_home.sh" "$client_versions_home" --versions 1000
  [ -d "$client_long_versions_home" ] || "$here/make_versions_home.sh" "$client_long_versions_home" --versions 60 --kib 1024
  [ -d "$client_project_home" ] || "$here/make_versions_home.sh" "$client_project_home" --versions 1 --kib 5120
  [ -d "$home" ] || "$here/make_large_home.sh" "$home"
  local records="$out/runs.jsonl" run
  for run in $(seq "$runs"); do
    long_view_start client-versions-1000 "$client_versions_home" --observe 8000 --settle 4000 \
      --keys "ctrl+4,$long_row_click" >>"$records" \
      || echo "client-versions-1000 failed: $out/probe-client-versions-1000.log" >&2
    long_view_start client-versions-1mib "$client_long_versions_home" --observe 8000 --settle 4000 \
      --keys "ctrl+4,$long_row_click" >>"$records" \
      || echo "client-versions-1mib failed: $out/probe-client-versions-1mib.log" >&2
    long_view_start client-project-5mib "$client_project_home" --observe 8000 --settle 4000 \
      --keys "ctrl+2,$client_project_click,@ctrl+k,@type:copy context of project versions,return" >>"$records" \
      || echo "client-project-5mib failed: $out/probe-client-project-5mib.log" >&2
    busy_start client-palette --observe 8000 --settle 1000 --keys "@ctrl+k,s,e,s,s,i,o,n" >>"$records" \
      || echo "client-palette failed: $out/probe-client-palette.log" >&2
    echo "client rows: run $run of $runs done" >&2
  done
  rm -rf "$scratch/long-view-run"
}

# Through the script's figure(), once the runs are in.
client_figures() {
  figure client-versions-1000 "1,000 versions: editor opened, longest freeze" ".pages[1].freeze_ms"
  figure client-versions-1000 "1,000 versions: editor opened, thread's time" ".pages[1].window_thread_cpu_ms"
  figure client-versions-1000 "1,000 versions: KelvoAI peak memory (MB)" ".pages[1].peak_rss_mb"
  figure client-versions-1mib "1 MiB, 60 versions: editor opened, longest freeze" ".pages[1].freeze_ms"
  figure client-versions-1mib "1 MiB, 60 versions: editor opened, thread's time" ".pages[1].window_thread_cpu_ms"
  figure client-versions-1mib "1 MiB, 60 versions: KelvoAI peak memory (MB)" ".pages[1].peak_rss_mb"
  figure client-project-5mib "5 MiB memory: project opened, longest freeze" ".pages[1].freeze_ms"
  figure client-project-5mib "5 MiB memory: project opened, thread's time" ".pages[1].window_thread_cpu_ms"
  figure client-project-5mib "5 MiB memory: Copy context, longest freeze" ".pages[2].freeze_ms"
  figure client-project-5mib "5 MiB memory: Copy context, thread's time" ".pages[2].window_thread_cpu_ms"
  key_figures client-palette "palette keys" "s e s s i o n"
}
