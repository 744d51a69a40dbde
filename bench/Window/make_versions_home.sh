#!/usr/bin/env bash
# A home whose memory holds one memory that an AI client updated again and again, as a task
# note kept up to date through kelvo-mcp: one project, "Project versions", with three short
# memories and, written last so that it is the newest, "Task notes", written N + 1 times
# (--versions N: 1,000 by default), so that it has N earlier versions; each body is K KiB of
# prose (--kib K: 1 by default) ending with its version's number. All through kelvo-mcp.
# Usage: make_versions_home.sh <home> [--versions N] [--kib K]
# Build first (cmake --build --preset ci). The folder must not exist yet.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
bin="$(cd "$here/../.." && pwd)/build/ci/bin"

home="${1:-}"
[ -n "$home" ] || { echo "usage: $0 <home> [--versions N] [--kib K]" >&2; exit 2; }
shift
versions=1000
kib=1
while [ $# -gt 0 ]; do
  case "$1" in
    --versions) versions="$2"; shift 2 ;;
    --kib) kib="$2"; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
[ ! -e "$home" ] || { echo "$home exists already" >&2; exit 2; }
[ -x "$bin/kelvo-mcp" ] || { echo "build first: $bin/kelvo-mcp is missing" >&2; exit 2; }
command -v sqlite3 >/dev/null || { echo "missing sqlite3: run scripts/setup" >&2; exit 2; }
mkdir -p "$home/.claude"
home="$(cd "$home" && pwd)"

# The conversation that writes the memory; with $1, the one that writes the memory of that id
# $versions times more.
conversation() {
  awk -v bytes="$((kib * 1024))" -v update="${1:-}" -v versions="$versions" '
    function call(name, arguments) {
      printf "{\"jsonrpc\":\"2.0\",\"id\":%d,\"method\":\"tools/call\",\"params\":{\"name\":\"%s\",\"arguments\":{", ++id, name
      printf "%s", arguments
      print "}}}"
    }
    function remember(kind, title, body, memory) {
      call("kelvo_remember", (memory == "" ? "" : "\"id\":\"" memory "\",") "\"project\":\"/home/dev/work/project-versions\",\"kind\":\"" kind "\",\"title\":\"" title "\",\"body\":\"" body "\",\"reliability\":\"inferred\"")
    }
    BEGIN {
      sentence = "Step done, the next one waits for the review of the cache index and the parser."
      # Doubled, then cut: awk joins long texts slowly one sentence at a time.
      body = sentence
      while (length(body) < bytes) body = body " " body
      body = substr(body, 1, bytes)
      print "{\"jsonrpc\":\"2.0\",\"id\":0,\"method\":\"initialize\",\"params\":{\"protocolVersion\":\"2025-11-25\",\"capabilities\":{},\"clientInfo\":{\"name\":\"claude-code\",\"version\":\"1\"}}}"
      print "{\"jsonrpc\":\"2.0\",\"method\":\"notifications/initialized\"}"
      if (update != "") {
        for (v = 1; v <= versions; v++)
          remember("task", "Task notes", body " Version " v ".", update)
        exit
      }
      call("kelvo_setup_project", "\"name\":\"Project versions\",\"root_path\":\"/home/dev/work/project-versions\",\"description\":\"A project with a memory of many versions.\"")
      remember("decision", "Keep the store in one file", sentence)
      remember("note", "Read the notes below", sentence)
      remember("feature", "Versions", sentence)
      remember("task", "Task notes", body " Version 0.")
    }'
}

write() {
  local answers
  answers=$(conversation "$@" | env -u KELVO_DB_PATH -u XDG_DATA_HOME HOME="$home" "$bin/kelvo-mcp" 2>/dev/null \
    | grep -c '"isError":true' || true)
  [ "$answers" = 0 ] || { echo "kelvo-mcp refused $answers calls" >&2; exit 1; }
}
write
write "$(sqlite3 "$home/.local/share/KelvoAI/kelvo.sqlite" "SELECT id FROM nodes WHERE title = 'Task notes'")"
du -sh "$home/.local/share/KelvoAI" >&2
