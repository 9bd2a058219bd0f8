#!/usr/bin/env bash
# End-to-end test of the windowed program in a real terminal (tmux): the
# message without a settings file, each configuration dialog opened from the
# menu with keys, changed, confirmed and checked in KINDREX.INI, Cancel
# saving nothing, a book generated from the demo, and Exit.
#
#   e2e_main_window.sh KINDREX [SCREENS_DIR]
#
# With SCREENS_DIR, the text of the screens (main window with its menu open,
# the three dialogs, the status window) is saved there.
set -euo pipefail

kindrex=$(realpath "$1")
screens=${2:-}
command -v tmux >/dev/null || { echo "tmux is not installed; skipping"; exit 77; }

work=$(mktemp -d "${TMPDIR:-/tmp}/kindrex-e2e-XXXXXX")
socket="kindrex-e2e-$$"
tmux_() { tmux -L "$socket" "$@"; }
cleanup() {
  tmux_ kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  echo "--- screen ---" >&2
  tmux_ capture-pane -p -t kx >&2 2>/dev/null || true
  exit 1
}

# Starts kindrex in `dir` in a 100x30 terminal, cleared; the pane stays after
# the program ends and shows its exit status. A later start reuses the
# session: ending the only session ends the tmux server, and the next client
# that reaches it while it ends fails ("server exited unexpectedly").
start() {
  local command="clear; env TERM=xterm-256color LANG=C.UTF-8 SOURCE_DATE_EPOCH=946729815 '$kindrex'; echo EXIT=\$?; sleep 600"
  if tmux_ has-session -t kx 2>/dev/null; then
    tmux_ respawn-pane -k -t kx -c "$1" "$command"
  else
    tmux_ new-session -d -s kx -x 100 -y 30 -c "$1" "$command"
  fi
}

screen() { tmux_ capture-pane -p -t kx; }

# Waits until the screen shows `text` (or, with -n, no longer shows it).
wait_for() {
  local negate=0
  if [ "$1" = -n ]; then negate=1; shift; fi
  local text=$1 deadline=$((SECONDS + 15))
  while [ $SECONDS -lt $deadline ]; do
    if screen | grep -qF -- "$text"; then
      [ $negate -eq 0 ] && return 0
    else
      [ $negate -eq 1 ] && return 0
    fi
    sleep 0.1
  done
  if [ $negate -eq 0 ]; then fail "the screen never showed: $text"; else fail "the screen kept showing: $text"; fi
}

# Sends keys one at a time, giving the program a moment for each.
keys() {
  for k in "$@"; do
    tmux_ send-keys -t kx "$k"
    sleep 0.2
  done
}

# Waits until KINDREX.INI holds the line `line`.
wait_for_setting() {
  local line=$1 deadline=$((SECONDS + 10))
  while [ $SECONDS -lt $deadline ]; do
    tr -d '\r' <"$work/demo/KINDREX.INI" | grep -qxF -- "$line" && return 0
    sleep 0.1
  done
  fail "KINDREX.INI never held the line: $line"
}

# Chooses a menu item: the menu's access key, then the item's.
menu() {
  keys "M-$1"
  wait_for "$2"
  keys "$3"
}

save() {
  [ -n "$screens" ] || return 0
  mkdir -p "$screens"
  # Trailing blanks off; the temporary folder under a stable name, padded so
  # that the columns after it stay where they were.
  screen | WORK="$work/demo" perl -CSD -pe '
    my $stable = "/home/user/book";
    my $pad = " " x (length($ENV{WORK}) - length($stable));
    s/\Q$ENV{WORK}\E(\S*)/$stable$1$pad/g;
    s/\s+$/\n/;' >"$screens/$1.txt"
}

# Without a settings file: the message, then the program ends with an error.
mkdir "$work/empty"
start "$work/empty"
wait_for "KINDREX SETUP"
wait_for "Please use Setup to Install Kindrex."
wait_for "kindrex setup"
keys Enter
wait_for "EXIT=1"

# The demo folder.
(cd "$work" && "$kindrex" demo demo >/dev/null)
start "$work/demo"
wait_for "Kindrex 2.0"
keys M-f
wait_for "DOS Shell"
wait_for "Exit"
save main_window_file_menu
keys Escape M-o
wait_for "General Configuration..."
wait_for "Page Format..."
keys Escape

# General configuration: Alt+R ticks "&RIN", Enter is Ok.
tr -d '\r' <"$work/demo/KINDREX.INI" | grep -qx "IncludeRINinBook=0" || fail "demo settings changed"
menu o "General Configuration..." g
wait_for "OPTIONS - Configuration General"
wait_for "Third and Fourth Fields"
save general_configuration
keys M-r Enter
wait_for -n "OPTIONS - Configuration General"
wait_for_setting "IncludeRINinBook=1"
wait_for_setting "CapitalizeSurname=1"

# Cancel (Esc) saves nothing.
before=$(md5sum <"$work/demo/KINDREX.INI")
menu o "General Configuration..." g
wait_for "OPTIONS - Configuration General"
keys M-i Escape
wait_for -n "OPTIONS - Configuration General"
[ "$(md5sum <"$work/demo/KINDREX.INI")" = "$before" ] || fail "Cancel changed KINDREX.INI"

# Printing configuration: "No Inde&x", and the five lines it always writes.
sed -i 's/^BlankLineifNoInfo=0/BlankLineifNoInfo=1/' "$work/demo/KINDREX.INI"
menu o "Printing Configuration..." p
wait_for "OPTIONS - Configuration Printing"
wait_for "Use Date First instead of Place First"
save printing_configuration
keys M-x Enter
wait_for -n "OPTIONS - Configuration Printing"
wait_for_setting "IndexColumns=3"
wait_for_setting "BlankLineifNoInfo=0"
wait_for_setting "TypeofPrinter=Epson Compatible"
# Reopened, it shows the saved choice.
menu o "Printing Configuration..." p
wait_for "(•) No Index"
keys Escape
wait_for -n "OPTIONS - Configuration Printing"

# Page format: a new page size typed in place of the old one (the cursor
# enters the box after its text).
menu o "Page Format..." f
wait_for "OPTIONS - Page Format"
wait_for "Index Header:"
save page_format
keys M-s BSpace BSpace 6 6 Enter
wait_for -n "OPTIONS - Page Format"
wait_for_setting "PageSize=66"
wait_for_setting "Header=1,The Ashworth Family"

# A book from the demo: Print, Select RIN (the default button), Generate Book.
menu f "DOS Shell" p
wait_for "Select RIN"
keys Enter
wait_for "Generate Book"
keys M-g
wait_for "Book Generation Status"
wait_for "Done"
wait_for "People Indexed"
save status_window
[ -s "$work/demo/Printout.Rpt" ] || fail "no report file"
grep -q "FIRST GENERATION" "$work/demo/Printout.Rpt" || fail "the report has no first generation"
for f in Wtg.Wtg BookNdx.BDB Index.Tmp Print.Tmp EOLRel.Dat Temp.Cpy; do
  [ ! -e "$work/demo/$f" ] || fail "working file $f left behind"
done
# The run's own working folder is gone too.
! compgen -G "$work/demo/kindrex-run-*" >/dev/null || fail "working folder left behind"
keys Enter
wait_for -n "Book Generation Status"

# Exit ends the program normally.
menu f "DOS Shell" x
wait_for "EXIT=0"
echo "PASS"
