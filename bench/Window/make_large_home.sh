#!/usr/bin/env bash
# Fills a home folder the way a long-time user's looks, for window_freeze_bench.sh:
#   - 20 projects, 10,040 memories (500 per project of every kind and grade, with Markdown
#     bodies of one to six lines, and 40 global ones) and 200 logged sessions, all written
#     through kelvo-mcp into the default database of that home;
#   - Claude Code session logs in <home>/.claude made by usage_log_generator (350 MiB by
#     default, about 2,000 logs), whose working folders are the projects' folders.
#   - with --big-project N, one more project, "Project 20 big", of N memories, written last
#     (what comes before is the same with or without it);
#   - with --logged-sessions N, N logged sessions in place of 200.
# Usage: make_large_home.sh <home> [--megabytes M] [--sessions N] [--big-project N] [--logged-sessions N]
# Build first (cmake --build --preset ci). The folder must not exist yet.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
bin="$(cd "$here/../.." && pwd)/build/ci/bin"
# shellcheck source=mcp_home.sh
source "$here/mcp_home.sh"

home="${1:-}"
[ -n "$home" ] || { echo "usage: $0 <home> [--megabytes M] [--sessions N]" >&2; exit 2; }
shift
megabytes=350
sessions=1400
big_project=0
logged_sessions=200
while [ $# -gt 0 ]; do
  case "$1" in
    --megabytes) megabytes="$2"; shift 2 ;;
    --sessions) sessions="$2"; shift 2 ;;
    --big-project) big_project="$2"; shift 2 ;;
    --logged-sessions) logged_sessions="$2"; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
home="$(mcp_home_new "$home" usage_log_generator)"

projects=20
per_project=500
globals=40

# The JSON-RPC conversation: initialize, the projects, the memories, the sessions.
conversation() {
  awk -v projects="$projects" -v per_project="$per_project" -v globals="$globals" \
      -v logged="$logged_sessions" -v big="$big_project" "$mcp_awk_functions"'
    function pick(n) { return int(rand() * n) }
    function words(n,   s, i) {
      s = vocabulary[pick(nvocabulary)]
      for (i = 1; i < n; i++) s = s " " vocabulary[pick(nvocabulary)]
      return s
    }
    function body(   lines, s, i) {
      lines = 1 + pick(6)
      s = toupper(substr(words(1), 1, 1)) words(8 + pick(20)) "."
      for (i = 1; i < lines; i++) {
        if (pick(3) == 0) s = s "\\n- " words(4 + pick(10))
        else s = s "\\n`src/" vocabulary[pick(nvocabulary)] ".cpp` " words(6 + pick(18)) "."
      }
      return s
    }
    BEGIN {
      srand(7)
      nvocabulary = split("cache index parser session token window thread model query store " \
        "migration backup layout widget graph payload bridge config plugin hook skill agent " \
        "prompt voice render timeline analytics account profile launcher relay scanner " \
        "context budget search filter project memory decision feature module issue task " \
        "note file build test release schema version link edge network retry timeout", vocabulary, " ")
      nkinds = split("architecture decision feature module issue task note file", kinds, " ")
      ngrades = split("verified inferred outdated needs_review", grades, " ")
      nstatuses = split("open in_progress done", statuses, " ")
      begin()
      for (p = 0; p < projects; p++)
        call("kelvo_setup_project", sprintf("\"name\":\"Project %02d %s\",\"root_path\":\"/home/dev/work/project-%d\",\"description\":\"%s.\"", p, vocabulary[1 + p], p, words(12)))
      for (p = 0; p < projects; p++) {
        for (m = 0; m < per_project; m++) {
          kind = kinds[1 + pick(nkinds)]
          status = kind == "task" ? sprintf(",\"task_status\":\"%s\"", statuses[1 + pick(nstatuses)]) : ""
          call("kelvo_remember", sprintf("\"project\":\"/home/dev/work/project-%d\",\"kind\":\"%s\",\"title\":\"%s %d\",\"body\":\"%s\",\"reliability\":\"%s\"%s", p, kind, toupper(substr(words(1), 1, 1)) words(2 + pick(6)), m, body(), grades[1 + pick(ngrades)], status))
        }
      }
      for (g = 0; g < globals; g++)
        call("kelvo_remember", sprintf("\"kind\":\"note\",\"title\":\"Global %s %d\",\"body\":\"%s\",\"reliability\":\"verified\"", words(3), g, body()))
      for (s = 0; s < logged; s++)
        call("kelvo_log_session", sprintf("\"project\":\"/home/dev/work/project-%d\",\"summary\":\"%s.\",\"files_changed\":[\"src/%s.cpp\",\"src/%s.h\"],\"decisions\":[\"%s\"]", pick(projects), words(10 + pick(20)), vocabulary[1 + pick(nvocabulary)], vocabulary[1 + pick(nvocabulary)], words(8)))
      if (big > 0) {
        call("kelvo_setup_project", sprintf("\"name\":\"Project %02d big\",\"root_path\":\"/home/dev/work/project-%d\",\"description\":\"%s.\"", projects, projects, words(12)))
        for (m = 0; m < big; m++) {
          kind = kinds[1 + pick(nkinds)]
          status = kind == "task" ? sprintf(",\"task_status\":\"%s\"", statuses[1 + pick(nstatuses)]) : ""
          call("kelvo_remember", sprintf("\"project\":\"/home/dev/work/project-%d\",\"kind\":\"%s\",\"title\":\"%s %d\",\"body\":\"%s\",\"reliability\":\"%s\"%s", projects, kind, toupper(substr(words(1), 1, 1)) words(2 + pick(6)), m, body(), grades[1 + pick(ngrades)], status))
        }
      }
    }'
}

echo "writing the memory through kelvo-mcp..." >&2
conversation | mcp_converse "$home"

echo "writing ${megabytes} MiB of Claude Code logs..." >&2
"$bin/usage_log_generator" "$home/.claude" --megabytes "$megabytes" --sessions "$sessions" --seed 3 >&2
du -sh "$home/.local/share/KelvoAI" "$home/.claude" >&2
