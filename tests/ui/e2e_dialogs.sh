#!/usr/bin/env bash
# End-to-end test of the dialogs with the keyboard alone, in an 80x24
# terminal (tmux): every drop-down list opened, moved in, chosen from with
# Enter and closed with Esc, Alt+Up and Tab; the tag list with its marks; an
# access key shared by two controls; typing into a text box that already
# holds text; the start of a long surname.
#
#   e2e_dialogs.sh KINDREX [SCREENS_DIR]
#
# With SCREENS_DIR, the text of the screens is saved there.
set -euo pipefail

kindrex=$(realpath "$1")
screens=${2:-}
command -v tmux >/dev/null || { echo "tmux is not installed; skipping"; exit 77; }

work=$(mktemp -d "${TMPDIR:-/tmp}/kindrex-dialogs-XXXXXX")
socket="kindrex-dialogs-$$"
tmux_() { tmux -L "$socket" "$@"; }
cleanup() {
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

# Starts kindrex in folder `$1` in a terminal of `$2` (default 80x24); the
# pane stays after the program ends and shows its exit status. A later start
# reuses the session, so that the tmux server never ends under the test.
start() {
  local size=${2:-80x24}
  local command="clear; env TERM=xterm-256color LANG=${KX_LANG:-C.UTF-8} '$kindrex'; echo EXIT=\$?; sleep 600"
  if tmux_ has-session -t kx 2>/dev/null; then
    tmux_ resize-window -t kx -x "${size%x*}" -y "${size#*x}"
    tmux_ respawn-pane -k -t kx -c "$1" "$command"
  else
    tmux_ new-session -d -s kx -x "${size%x*}" -y "${size#*x}" -c "$1" "$command"
  fi
}

send() { tmux_ send-keys -t kx "$@"; }

# FINAL CUT gives every key of one read to the control that had the focus
# when the read began; so a key that moves the focus is sent alone, and the
# test waits until the terminal's cursor (position or visibility) shows the
# move before it sends the next.
cursor() { tmux_ display -p -t kx '#{cursor_x},#{cursor_y},#{cursor_flag}'; }
focus() {
  local key before deadline
  for key in "$@"; do
    before=$(cursor)
    send "$key"
    deadline=$((SECONDS + 20))
    while [ "$(cursor)" = "$before" ]; do
      [ $SECONDS -lt $deadline ] || fail "the focus did not move on $key"
      sleep 0.05
    done
  done
}

# Waits until the screen shows `text` (with -n: until it no longer does).
wait_for() {
  local negate=0
  if [ "$1" = -n ]; then negate=1; shift; fi
  local text=$1 deadline=$((SECONDS + 20))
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

# Waits until `text` stands on the screen exactly `count` times.
wait_for_count() {
  local text=$1 count=$2 deadline=$((SECONDS + 20))
  while [ $SECONDS -lt $deadline ]; do
    [ "$(screen | grep -oF -- "$text" | wc -l)" -eq "$count" ] && return 0
    sleep 0.05
  done
  fail "the screen did not show $count times: $text"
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

save() {
  [ -n "$screens" ] || return 0
  mkdir -p "$screens"
  screen | sed -e 's/[[:space:]]*$//' -e "s|$work/|/home/user/|g" >"$screens/$1.txt"
}

demo="$work/demo"
"$kindrex" demo "$demo" >/dev/null

# ------------------------------------------------------------ output selection
start "$demo"
wait_for "Kindrex 2.0"
send M-f
wait_for "Print..."
send p
wait_for "KINDREX OutPut Selection"
wait_for "Printout.Rpt"

# The port list (after File, the file name and Printer): Esc closes the open
# list and keeps the port chosen before; Enter takes the highlighted one.
focus Tab Tab Tab
send M-Down
wait_for "LPT3"
send Down
wait_for "LPT2"
send Escape
wait_for -n "LPT3"
wait_for "LPT1"
wait_for "KINDREX OutPut Selection"
send M-Down
wait_for "LPT3"
send Down Enter
wait_for -n "LPT3"
wait_for "LPT2"
# Alt+Up and Tab close it too, and leave the focus on it: Down then moves
# on to the next port in the closed list.
send M-Down
wait_for "LPT3"
send M-Up
wait_for -n "LPT3"
send M-Down
wait_for "LPT3"
send Tab
wait_for -n "LPT3"
send Up
wait_for "LPT1"
wait_for -n "LPT2"

# The numbering list, reached by its frame's access key.
focus M-n
send M-Down
wait_for "Henry, Mormem"
send Up Up
send Escape
wait_for -n "Henry, Mormem"
wait_for "Modified Registered System"
send M-Down
wait_for "Henry, Mormem"
send Up Enter
wait_for -n "Henry, Mormem"
wait_for "Straight Numbering"

# Alt+C is shared by "Condensed" and "Select TAGS": the first press goes to
# the first of them, the next press on to the other, and round again. The
# tag list shows several tags with their marks; Space flips the mark.
focus M-c
send Space
wait_for "[×] Condensed"
focus M-c
send Space
wait_for "√ ADOPTION"
send Down Down Space
wait_for "√ BIRTH"
wait_for "BAPTISM"
wait_for "BURIAL"
focus M-c
send Space
wait_for "[ ] Condensed"
# Alt+I: "Internal", then "Indented"; Alt+E: "External", then "End of Line
# Individuals". A shared key only moves the focus; Space then chooses.
focus M-i
send Space
wait_for "(•) Internal"
focus M-i
send Space
wait_for "[×] Indented"
focus M-e M-e
send Space
wait_for "[×] End of Line Individuals"
wait_for "( ) External"
save output_selection_keys

# Select RIN (Enter) saves what the keys chose.
send Enter
wait_for "Person Selection"
for line in "Location=1,Printout.Rpt,LPT1" "Notes=5" "Numbering=Straight Numbering" \
  "ChildPrintingCondensed=0" "ChildPrintingIndented=1" "EndofLineIndividuals=1" \
  "TAGS=ADOPTION,BIRTH"; do
  wait_for_setting "$demo" "$line"
done
send Escape
wait_for -n "Person Selection"

# ------------------------------------------------------- printing configuration
send M-o
wait_for "Printing Configuration..."
send p
wait_for "OPTIONS - Configuration Printing"
send M-p  # the printer list has the focus already
send M-Down
wait_for "HP LaserJet Compatible"
send Down Down
send Escape
wait_for -n "HP LaserJet Compatible"
wait_for "Epson Compatible"
send M-Down
wait_for "HP LaserJet Compatible"
send Down Enter
wait_for -n "HP LaserJet Compatible"
wait_for "IBM Compatible"
# Typing into a text box that holds text adds to its end.
focus M-r Tab
send "#"
wait_for ":#"
send Enter
wait_for -n "OPTIONS - Configuration Printing"
wait_for_setting "$demo" "TypeofPrinter=IBM Compatible"
wait_for_setting "$demo" "Index-UseSurnameSearchCharacter=1,:#"

# ----------------------------------------------------------------- page format
send M-o
wait_for "Page Format..."
send f
wait_for "OPTIONS - Page Format"
focus M-a
send M-Down
wait_for_count "Courier 17cpi" 1
send Down Enter
wait_for_count "Courier 17cpi" 0
focus M-c
send M-Down
wait_for_count "Courier 17cpi" 1
send Down Down
wait_for_count "Courier 17cpi" 2
send M-Up
wait_for_count "Courier 17cpi" 1
send M-Down
wait_for_count "Courier 17cpi" 2
send Tab
wait_for_count "Courier 17cpi" 1
wait_for_count "Courier 12cpi" 1
# The page size box: the new digits follow the old ones.
focus M-s
send BSpace BSpace 7 2
wait_for "Page Size:  72"
send Enter
wait_for -n "OPTIONS - Page Format"
wait_for_setting "$demo" "AdultTypeSize=Courier 12cpi"
wait_for_setting "$demo" "ChildTypeSize=Courier 17cpi"
wait_for_setting "$demo" "PageSize=72"

# ------------------------------------------------------------------- set paths
# A second data folder in the list: Esc keeps the marked one, Enter chooses.
"$kindrex" demo "$work/other" >/dev/null
printf 'DataFileLocation=%s/other/family/,39\r\n' "$work" >>"$demo/KINDREX.INI"
send M-o
wait_for "Set Paths..."
send s
wait_for "Perform Search"
wait_for_count "family/" 1
send M-Down
wait_for_count "family/" 3
send Down Escape
wait_for_count "family/" 1
wait_for "$demo/family/"
send M-Down
wait_for_count "family/" 3
send Down Enter
wait_for_count "family/" 1
wait_for "$work/other/family/"
send Enter
wait_for -n "Perform Search"
wait_for_setting "$demo" "DataFileLocation=$work/other/family/*,39"

send M-f
wait_for "Print..."
send x
wait_for "EXIT=0"

# ------------------------------------------------------- a long surname's start
mkdir "$work/long"
cat >"$work/long/long.ged" <<'EOF'
0 HEAD
1 CHAR ASCII
0 @I1@ INDI
1 NAME Anne /Featherstonehaugh-Cholmondeley/
1 SEX F
0 TRLR
EOF
(cd "$work/long" && "$kindrex" import-gedcom --select --into family long.ged >/dev/null)
start "$work/long"
wait_for "Kindrex 2.0"
send M-f
wait_for "Print..."
send p
wait_for "Select RIN"
send Enter
wait_for "Person Selection"
send 1
wait_for "Featherstonehaugh"
save person_selection_long_name
send Escape
wait_for -n "Person Selection"

# The line under the report file tells, as the name is typed, what it makes.
send M-f
wait_for "Print..."
send p
wait_for "Text book; name .pdf or .html"
focus Tab
send BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace
send -l "Family.pdf"
wait_for "Makes a PDF book"
send BSpace BSpace BSpace
send -l "html"
wait_for "Makes a web page (HTML)"
save output_selection_format_line
send Escape
wait_for -n "KINDREX OutPut Selection"

send M-f
wait_for "Print..."
send x
wait_for "EXIT=0"
echo "PASS"
