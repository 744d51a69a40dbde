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
# shellcheck source=mcp_home.sh
source "$here/mcp_home.sh"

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
home="$(mcp_home_new "$home")"

# The conversation that writes the memory; with $1, the one that writes the memory of that id
# $versions times more.
conversation() {
  awk -v bytes="$((kib * 1024))" -v update="${1:-}" -v versions="$versions" "$mcp_awk_functions"'
    function note(kind, title, body, memory) {
      remember("/home/dev/work/project-versions", kind, title, body, memory, "inferred")
    }
    BEGIN {
      sentence = "Step done, the next one waits for the review of the cache index and the parser."
      # Doubled, then cut: awk joins long texts slowly one sentence at a time.
      body = sentence
      while (length(body) < bytes) body = body " " body
      body = substr(body, 1, bytes)
      begin()
      if (update != "") {
        for (v = 1; v <= versions; v++)
          note("task", "Task notes", body " Version " v ".", update)
        exit
      }
      call("kelvo_setup_project", "\"name\":\"Project versions\",\"root_path\":\"/home/dev/work/project-versions\",\"description\":\"A project with a memory of many versions.\"")
      note("decision", "Keep the store in one file", sentence)
      note("note", "Read the notes below", sentence)
      note("feature", "Versions", sentence)
      note("task", "Task notes", body " Version 0.")
    }'
}

write() {
  conversation "$@" | mcp_converse "$home"
}
write
write "$(sqlite3 "$home/.local/share/KelvoAI/kelvo.sqlite" "SELECT id FROM nodes WHERE title = 'Task notes'")"
du -sh "$home/.local/share/KelvoAI" >&2
