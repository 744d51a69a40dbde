# The rows of three long memories on the views that show a memory's text: the knowledge
# graph's detail panel, Prompt Engineer's Generate, the Memory page's editor and its Preview.
# Sourced by window_freeze_bench.sh after memory_rows.sh; run on its X server with its
# variables (here, runs, out, scratch, long_home, long_row_click, preview_click) and its
# probe_start, their records in its runs.jsonl under start names of their own
# ("views-<memory>-<view>").
# The memories, each on a home made once by make_long_memory_home.sh, "Long design notes" of
# "Project long" with an earlier version as long:
#   paragraphs: 1 MiB of prose in paragraphs ($long_home, the home of memory_rows.sh's rows);
#   5mib: 5 MiB of the same;
#   line: one line of 1 MiB without a space or a line break.
# For each of them, three starts per run, each on a fresh copy of its home:
#   graph: Ctrl+3, then the memory's name typed in "Find a node" and Return (the detail panel
#     opens on it): the longest freeze and the window thread's time in the 4 s after Return;
#   generate: Ctrl+5 (Prompt Engineer, local engine), a request naming the memory typed in the
#     form, then Ctrl+Return (Generate): the same in the 4 s after it;
#   page: Ctrl+4 (the Memory page lists the memory first), a click on its row (the editor opens
#     with the whole text), then a click on Preview: the same after each click;
#   typing: Ctrl+4, a click on its row, a click into its Content, then sixteen letters typed one
#     after the other: the longest freeze and the window thread's time while they are typed.

# Where "Find a node" lies on the Knowledge Graph page, and the request field of Prompt
# Engineer's form, in the main window as it first opens at 1280x800 (from its top-left corner).
graph_search_click="click:559:97"
prompt_request_click="click:454:365"
# Inside the editor's Content field, a few lines down.
content_click="click:1040:440"
long_5mib_home="${long_5mib_home:-/tmp/kelvo-window-bench-home-long-5mib}"
long_line_home="${long_line_home:-/tmp/kelvo-window-bench-home-long-line}"
long_view_memories="paragraphs 5mib line"

long_view_home() {
  case "$1" in
    paragraphs) echo "$long_home" ;;
    5mib) echo "$long_5mib_home" ;;
    line) echo "$long_line_home" ;;
  esac
}

long_view_title() {
  case "$1" in
    paragraphs) echo "1 MiB of paragraphs" ;;
    5mib) echo "5 MiB of paragraphs" ;;
    line) echo "one 1 MiB line" ;;
  esac
}

# A start on a fresh copy of the home $2, measured by the probe; $1: the row's name, the rest:
# the probe's options. Prompt Engineer runs its local engine.
long_view_start() {
  local row="$1" from="$2"
  shift 2
  local copy="$scratch/long-view-run"
  rm -rf "$copy" && mkdir -p "$copy/.config/KelvoAI"
  cp -a "$from/.claude" "$copy/.claude"
  cp -a "$from/.local" "$copy/.local"
  printf '[General]\npromptEngine=local\n' >"$copy/.config/KelvoAI/KelvoAI.conf"
  probe_start "$copy" "$row" "$@"
}

long_view_runs() {
  [ -d "$long_home" ] || "$here/make_long_memory_home.sh" "$long_home"
  [ -d "$long_5mib_home" ] || "$here/make_long_memory_home.sh" "$long_5mib_home" --kib 5120
  [ -d "$long_line_home" ] || "$here/make_long_memory_home.sh" "$long_line_home" --one-line
  local records="$out/runs.jsonl" run memory from
  for run in $(seq "$runs"); do
    for memory in $long_view_memories; do
      from=$(long_view_home "$memory")
      long_view_start "views-$memory-graph" "$from" --observe 3000 --settle 4000 \
        --keys "ctrl+3,@$graph_search_click,@type:long design notes,return" >>"$records" \
        || echo "views-$memory-graph failed: $out/probe-views-$memory-graph.log" >&2
      long_view_start "views-$memory-generate" "$from" --observe 3000 --settle 4000 \
        --keys "ctrl+5,@$prompt_request_click,@type:long design notes cache index,ctrl+return" >>"$records" \
        || echo "views-$memory-generate failed: $out/probe-views-$memory-generate.log" >&2
      long_view_start "views-$memory-page" "$from" --observe 3000 --settle 4000 \
        --keys "ctrl+4,$long_row_click,$preview_click" >>"$records" \
        || echo "views-$memory-page failed: $out/probe-views-$memory-page.log" >&2
      long_view_start "views-$memory-typing" "$from" --observe 3000 --settle 4000 \
        --keys "ctrl+4,$long_row_click,@$content_click,type:abcdefghijklmnop" >>"$records" \
        || echo "views-$memory-typing failed: $out/probe-views-$memory-typing.log" >&2
    done
    echo "long memory views: run $run of $runs done" >&2
  done
  rm -rf "$scratch/long-view-run"
}

# Through the script's figure(), once the runs are in.
long_view_figures() {
  local memory title
  for memory in $long_view_memories; do
    title=$(long_view_title "$memory")
    figure "views-$memory-graph" "$title, graph panel: longest freeze" ".pages[1].freeze_ms"
    figure "views-$memory-graph" "$title, graph panel: thread's time" ".pages[1].window_thread_cpu_ms"
    figure "views-$memory-generate" "$title, Generate: longest freeze" ".pages[1].freeze_ms"
    figure "views-$memory-generate" "$title, Generate: thread's time" ".pages[1].window_thread_cpu_ms"
    figure "views-$memory-page" "$title, editor opened: longest freeze" ".pages[1].freeze_ms"
    figure "views-$memory-page" "$title, editor opened: thread's time" ".pages[1].window_thread_cpu_ms"
    figure "views-$memory-page" "$title, Preview: longest freeze" ".pages[2].freeze_ms"
    figure "views-$memory-page" "$title, Preview: thread's time" ".pages[2].window_thread_cpu_ms"
    figure "views-$memory-typing" "$title, sixteen keys typed: longest freeze" ".pages[2].freeze_ms"
    figure "views-$memory-typing" "$title, sixteen keys typed: thread's time" ".pages[2].window_thread_cpu_ms"
  done
}
