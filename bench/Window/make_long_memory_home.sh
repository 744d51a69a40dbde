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
# shellcheck source=mcp_home.sh
source "$here/mcp_home.sh"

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
home="$(mcp_home_new "$home")"

# The conversation that writes the memory; with $1, the one that writes the long memory of
# that id again.
conversation() {
  awk -v bytes="$((kib * 1024))" -v update="${1:-}" -v oneline="$one_line" "$mcp_awk_functions"'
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
    function note(kind, title, body, memory) {
      remember("/home/dev/work/project-long", kind, title, body, memory, "verified")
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
      begin()
      if (update != "") {
        note("architecture", "Long design notes", body, update)
        exit
      }
      call("kelvo_setup_project", "\"name\":\"Project long\",\"root_path\":\"/home/dev/work/project-long\",\"description\":\"A project with one long memory.\"")
      note("decision", "Keep the store in one file", sentence())
      note("task", "Measure the long memory", sentence())
      note("note", "Read the notes below", sentence())
      note("architecture", "Long design notes", body)
    }'
}

write() {
  conversation "$@" | mcp_converse "$home"
}
write
write "$(sqlite3 "$home/.local/share/KelvoAI/kelvo.sqlite" "SELECT id FROM nodes WHERE title = 'Long design notes'")"
du -sh "$home/.local/share/KelvoAI" >&2
