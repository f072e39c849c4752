# Sourced by the scripts that run a program in a real terminal: a private tmux
# server for this run (tmux.conf), the text of a pane and a wait for text in it.
command -v tmux >/dev/null || { echo "tmux is needed (scripts/setup.sh installs it)"; exit 1; }
terminal_server=vxn-terminal-$$
terminal_config=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/tmux.conf
tmux_() { tmux -L "$terminal_server" -f "$terminal_config" "$@"; }
# pane_text PANE: what the pane shows.
pane_text() { tmux_ capture-pane -p -t "$1"; }
# pane_shows PANE TEXT [SECONDS]: polls the pane every 50 ms until it shows
# TEXT, for 10 seconds unless told; false when it never does.
pane_shows() {
  local polls=$(((${3:-10}) * 20))
  for _ in $(seq "$polls"); do
    pane_text "$1" | grep -qF -- "$2" && return 0
    sleep 0.05
  done
  return 1
}
# within SECONDS COMMAND...: polls the command every 50 ms until it succeeds,
# for SECONDS; false when it never does.
within() {
  local polls=$(($1 * 20))
  shift
  for _ in $(seq "$polls"); do
    "$@" && return 0
    sleep 0.05
  done
  return 1
}
# eventually COMMAND...: within 5 seconds.
eventually() { within 5 "$@"; }
