# What the scripts that fill a home through kelvo-mcp share, as an AI client would write it.
# Sourced after `here` and `bin` are set.

# The awk functions of a conversation with kelvo-mcp, to put before a script's own awk program:
# begin() says hello, call(name, arguments) calls a tool (its arguments printed apart from the
# format: awk formats at most a few KiB at once), remember(project, kind, title, body, memory,
# reliability) writes a memory, a new one when `memory` is empty.
mcp_awk_functions=$(cat <<'AWK'
function begin() {
  print "{\"jsonrpc\":\"2.0\",\"id\":0,\"method\":\"initialize\",\"params\":{\"protocolVersion\":\"2025-11-25\",\"capabilities\":{},\"clientInfo\":{\"name\":\"claude-code\",\"version\":\"1\"}}}"
  print "{\"jsonrpc\":\"2.0\",\"method\":\"notifications/initialized\"}"
}
function call(name, arguments) {
  printf "{\"jsonrpc\":\"2.0\",\"id\":%d,\"method\":\"tools/call\",\"params\":{\"name\":\"%s\",\"arguments\":{", ++id, name
  printf "%s", arguments
  print "}}}"
}
function remember(project, kind, title, body, memory, reliability) {
  call("kelvo_remember", (memory == "" ? "" : "\"id\":\"" memory "\",") "\"project\":\"" project "\",\"kind\":\"" kind "\",\"title\":\"" title "\",\"body\":\"" body "\",\"reliability\":\"" reliability "\"")
}
AWK
)

# Makes the home $1 (which must not exist yet) ready for kelvo-mcp and prints its absolute path;
# the programs named after it must be built.
mcp_home_new() {
  local home="$1" program
  shift
  [ ! -e "$home" ] || { echo "$home exists already" >&2; exit 2; }
  for program in kelvo-mcp "$@"; do
    [ -x "$bin/$program" ] || { echo "build first: $bin/$program is missing" >&2; exit 2; }
  done
  command -v sqlite3 >/dev/null || { echo "missing sqlite3: run scripts/setup" >&2; exit 2; }
  mkdir -p "$home/.claude"
  (cd "$home" && pwd)
}

# Hands the conversation on the input to kelvo-mcp in the home $1; fails when it refuses a call.
mcp_converse() {
  local answers
  answers=$(env -u KELVO_DB_PATH -u XDG_DATA_HOME HOME="$1" "$bin/kelvo-mcp" 2>/dev/null \
    | grep -c '"isError":true' || true)
  [ "$answers" = 0 ] || { echo "kelvo-mcp refused $answers calls" >&2; exit 1; }
}
