#!/usr/bin/env bash
# A home whose memory holds one very long memory, for the window bench's rows of a long
# memory (memory_rows.sh, long_memory_rows.sh): one project, "Project long", with three short
# memories and, written last so that it is the newest, "Long design notes", whose body is N KiB
# of prose in paragraphs with a little inline Markdown (1,024 KiB by default), written twice so
# that its earlier version is as long; all through kelvo-mcp as an AI client would.
# --one-line: the body is one line of N KiB without a space or a line break, as a minified
# file or a blob pasted whole (words joined by commas).
# Usage: make_long_memory_home.sh <home> [--kib N] [--one-line]
# Build first (cmake --build --preset ci). The folder must not exist yet.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
bin="$(cd "$here/../.." && pwd)/build/ci/bin"

home="${1:-}"
[ -n "$home" ] || { echo "usage: $0 <home> [--kib N] [--one-line]" >&2; exit 2; }
shift
kib=1024
one_line=0
while [ $# -gt 0 ]; do
  case "$1" in
    --kib) kib="$2"; shift 2 ;;
    --one-line) one_line=1; shift ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
[ ! -e "$home" ] || { echo "$home exists already" >&2; exit 2; }
[ -x "$bin/kelvo-mcp" ] || { echo "build first: $bin/kelvo-mcp is missing" >&2; exit 2; }
command -v sqlite3 >/dev/null || { echo "missing sqlite3: run scripts/setup" >&2; exit 2; }
mkdir -p "$home/.claude"
home="$(cd "$home" && pwd)"

# The conversation that writes the memory; with $1, the one that writes the long memory of
# that id again.
conversation() {
  awk -v bytes="$((kib * 1024))" -v update="${1:-}" -v oneline="$one_line" '
    function pick(n) { return int(rand() * n) }
    function word(   w) {
      w = vocabulary[1 + pick(nvocabulary)]
      if (pick(40) == 0) return "**" w "**"
      if (pick(40) == 0) return "`" w "`"
      return w
    }
    function sentence(   s, i, n) {
      n = 6 + pick(14)
      s = word()
      s = toupper(substr(s, 1, 1)) substr(s, 2)
      for (i = 1; i < n; i++) s = s space word()
      return s "."
    }
    function paragraph(   s, i, n) {
      n = 3 + pick(6)
      s = sentence()
      for (i = 1; i < n; i++) s = s space sentence()
      return s
    }
    # The arguments are printed apart from the format: awk formats at most a few KiB at once.
    function call(name, arguments) {
      printf "{\"jsonrpc\":\"2.0\",\"id\":%d,\"method\":\"tools/call\",\"params\":{\"name\":\"%s\",\"arguments\":{", ++id, name
      printf "%s", arguments
      print "}}}"
    }
    function remember(kind, title, body, memory) {
      call("kelvo_remember", (memory == "" ? "" : "\"id\":\"" memory "\",") "\"project\":\"/home/dev/work/project-long\",\"kind\":\"" kind "\",\"title\":\"" title "\",\"body\":\"" body "\",\"reliability\":\"verified\"")
    }
    BEGIN {
      srand(11)
      nvocabulary = split("the a of to and in that it is for cache index parser session token window " \
        "thread model query store migration backup layout widget graph payload bridge config " \
        "plugin hook skill agent prompt render timeline account profile launcher scanner " \
        "context budget search filter project memory decision feature module issue task note " \
        "file build test release schema version link network retry timeout reads writes keeps " \
        "waits answers draws measures every each one whole first last long short", vocabulary, " ")
      # Paragraphs apart by a blank line (an escaped line break is one character of the body),
      # or on one line with commas for spaces, the last one cut to make the body exactly as
      # long as asked.
      space = oneline ? "," : " "
      gap = oneline ? "," : "\\n\\n"
      gapLength = oneline ? 1 : 2
      body = paragraph()
      size = length(body)
      while (size < bytes) {
        p = paragraph()
        if (size + gapLength + length(p) > bytes) p = substr(p, 1, bytes - size - gapLength)
        body = body gap p
        size += gapLength + length(p)
      }
      print "{\"jsonrpc\":\"2.0\",\"id\":0,\"method\":\"initialize\",\"params\":{\"protocolVersion\":\"2025-11-25\",\"capabilities\":{},\"clientInfo\":{\"name\":\"claude-code\",\"version\":\"1\"}}}"
      print "{\"jsonrpc\":\"2.0\",\"method\":\"notifications/initialized\"}"
      if (update != "") {
        remember("architecture", "Long design notes", body, update)
        exit
      }
      call("kelvo_setup_project", "\"name\":\"Project long\",\"root_path\":\"/home/dev/work/project-long\",\"description\":\"A project with one long memory.\"")
      remember("decision", "Keep the store in one file", sentence())
      remember("task", "Measure the long memory", sentence())
      remember("note", "Read the notes below", sentence())
      remember("architecture", "Long design notes", body)
    }'
}

write() {
  local answers
  answers=$(conversation "$@" | env -u KELVO_DB_PATH -u XDG_DATA_HOME HOME="$home" "$bin/kelvo-mcp" 2>/dev/null \
    | grep -c '"isError":true' || true)
  [ "$answers" = 0 ] || { echo "kelvo-mcp refused $answers calls" >&2; exit 1; }
}
write
write "$(sqlite3 "$home/.local/share/KelvoAI/kelvo.sqlite" "SELECT id FROM nodes WHERE title = 'Long design notes'")"
du -sh "$home/.local/share/KelvoAI" >&2
