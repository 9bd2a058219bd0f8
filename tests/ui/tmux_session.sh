# The terminal session of the end-to-end tests of the windowed program: a
# tmux server of the test's own, a temporary folder, and the steps every
# test drives the program with. Sourced by each test:
#
#   source "$(dirname "${BASH_SOURCE[0]}")/tmux_session.sh" NAME "$@"
#
# NAME names the folder and the tmux socket; the test's own arguments follow
# (KINDREX [SCREENS_DIR]). Sets `kindrex`, `screens` and `work`, and removes
# the folder and ends the server when the test ends (after the test's own
# on_cleanup, when it defines one). Skips the test (status 77) without tmux.
# shellcheck shell=bash

kindrex=$(realpath "$2")
screens=${3:-}
command -v tmux >/dev/null || { echo "tmux is not installed; skipping"; exit 77; }

work=$(mktemp -d "${TMPDIR:-/tmp}/kindrex-$1-XXXXXX")
socket="kindrex-$1-$$"
tmux_() { tmux -L "$socket" "$@"; }
cleanup() {
  if declare -F on_cleanup >/dev/null; then on_cleanup; fi
  tmux_ kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

screen() { tmux_ capture-pane -p -t kx; }

fail() {
  echo "FAIL: $*" >&2
  echo "--- screen ---" >&2
  screen >&2 2>/dev/null || true
  exit 1
}

# Starts kindrex in folder `$1` in a terminal of `$2` columns x lines
# (default KX_SIZE, else 100x30), cleared, with LANG=KX_LANG (default
# C.UTF-8) and the further environment of KX_ENV; the pane stays after the
# program ends and shows its exit status. A later start reuses the session:
# ending the only session ends the tmux server, and the next client that
# reaches it while it ends fails ("server exited unexpectedly").
start() {
  local size=${2:-${KX_SIZE:-100x30}}
  local command="clear; env TERM=xterm-256color LANG=${KX_LANG:-C.UTF-8} ${KX_ENV:-} '$kindrex'; echo EXIT=\$?; sleep 600"
  if tmux_ has-session -t kx 2>/dev/null; then
    tmux_ resize-window -t kx -x "${size%x*}" -y "${size#*x}"
    tmux_ respawn-pane -k -t kx -c "$1" "$command"
  else
    tmux_ new-session -d -s kx -x "${size%x*}" -y "${size#*x}" -c "$1" "$command"
  fi
}

# Sends keys; callers then wait for what the keys change on the screen.
send() { tmux_ send-keys -t kx "$@"; }

# Waits until the screen shows `text` (with -n: until it no longer does);
# an optional second argument is the timeout in seconds (default 20).
wait_for() {
  local negate=0
  if [ "$1" = -n ]; then negate=1; shift; fi
  local text=$1 deadline=$((SECONDS + ${2:-20}))
  while [ $SECONDS -lt $deadline ]; do
    if screen | grep -qF -- "$text"; then
      [ $negate -eq 0 ] && return 0
    else
      [ $negate -eq 1 ] && return 0
    fi
    sleep 0.05
  done
  if [ $negate -eq 0 ]; then fail "the screen never showed: $text"; fi
  fail "the screen kept showing: $text"
}

# Waits until KINDREX.INI in `$1` holds the line `$2`.
wait_for_setting() {
  local deadline=$((SECONDS + 20))
  while [ $SECONDS -lt $deadline ]; do
    tr -d '\r' <"$1/KINDREX.INI" | grep -qxF -- "$2" && return 0
    sleep 0.05
  done
  fail "KINDREX.INI never held the line: $2 (it holds: $(tr -d '\r' <"$1/KINDREX.INI" | grep "^${2%%=*}="))"
}

# With SCREENS_DIR, saves the screen there as `$1`.txt, trailing blanks off,
# the folder `$2` (default $work/demo) shown as `$3` (default
# /home/user/book), padded so that the columns after it stay where they were.
save() {
  [ -n "$screens" ] || return 0
  mkdir -p "$screens"
  screen | WORK="${2:-$work/demo}" STABLE="${3:-/home/user/book}" perl -CSD -pe '
    my $stable = $ENV{STABLE};
    my $pad = " " x (length($ENV{WORK}) - length($stable));
    s/\Q$ENV{WORK}\E(\S*)/$stable$1$pad/g;
    s/\s+$/\n/;' >"$screens/$1.txt"
}
