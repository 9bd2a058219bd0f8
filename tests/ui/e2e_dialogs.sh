#!/usr/bin/env bash
# End-to-end test of the windows with the keyboard alone, in an 80x24
# terminal (tmux): the main window's summary of the next book, whole at
# 120x40 and 80x24, with a word below that; dialogs centred again when the
# terminal changes its size; every drop-down list opened, moved in, chosen
# from with Enter and closed with Esc, Alt+Up and Tab; the tag list with its
# marks; an access key shared by two controls; typing into a text box that
# already holds text; data folders typed, checked and searched for, the
# search stopped; the start of a long surname; a terminal that is not UTF-8.
#
#   e2e_dialogs.sh KINDREX [SCREENS_DIR]
#
# With SCREENS_DIR, the text of the screens is saved there.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/tmux_session.sh" dialogs "$@"
KX_SIZE=80x24
KX_ENV="HOME='$work'"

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

# Waits until `text` stands on the screen exactly `count` times.
wait_for_count() {
  local text=$1 count=$2 deadline=$((SECONDS + 20))
  while [ $SECONDS -lt $deadline ]; do
    [ "$(screen | grep -oF -- "$text" | wc -l)" -eq "$count" ] && return 0
    sleep 0.05
  done
  fail "the screen did not show $count times: $text"
}

# Fails unless the last line of the screen is the bottom border of the main
# window (beginning with `$1`: "└", or "`" on an ASCII terminal).
bottom_border_shown() {
  screen | tail -1 | grep -q "^$1" || fail "the bottom border of the main window is not shown"
}

# Fails unless the line that shows `$1` has it in the middle of a screen
# `$2` columns wide (give or take four columns: a title stands beside the
# window menu button).
centred() {
  local line column expected
  line=$(screen | grep -F -- "$1" | head -1)
  column=$(LINE="$line" TEXT="$1" perl -CSD -e 'print index($ENV{LINE}, $ENV{TEXT})')
  expected=$((($2 - ${#1}) / 2))
  [ $((column - expected)) -le 4 ] && [ $((expected - column)) -le 4 ] ||
    fail "\"$1\" stands in column $column, not in the middle ($expected) of $2 columns"
}

# Saves the screen as `$1`.txt, the test's folder shown as /home/user.
save_screen() { save "$1" "$work" /home/user; }

demo="$work/demo"
"$kindrex" demo "$demo" >/dev/null

# ----------------------------------------------------------------- main window
# What the next book will be, and how to make it; the whole window is shown
# at 120x40 and at 80x24, and a dialog stays in the middle as the terminal
# changes its size.
start "$demo" 120x40
wait_for "Kindrex 2.0"
wait_for "Family database:  $demo/family/  (39 persons)"
wait_for "Starting person:  Josiah Ashworth, RIN 1"
wait_for "Numbering:        Modified Registered System"
wait_for "Goes to:          $demo/Printout.Rpt"
wait_for "To make it: File ▸ Print..., then Select RIN and Generate Book."
bottom_border_shown "└"
send M-o
wait_for "General Configuration..."
send g
wait_for "OPTIONS - Configuration General"
centred "OPTIONS - Configuration General" 120
tmux_ resize-window -t kx -x 80 -y 24
deadline=$((SECONDS + 20))
until [ "$(screen | head -1 | wc -L)" -le 80 ] && screen | tail -1 | grep -q "^└"; do
  [ $SECONDS -lt $deadline ] || fail "the window did not follow the terminal to 80x24"
  sleep 0.05
done
centred "OPTIONS - Configuration General" 80
send Escape
wait_for -n "OPTIONS - Configuration General"
bottom_border_shown "└"
save_screen main_window
tmux_ resize-window -t kx -x 60 -y 20
wait_for "The terminal is 60x20: make it at least 80x24 to see"
save_screen main_window_small
tmux_ resize-window -t kx -x 80 -y 24
wait_for -n "The terminal is"

# ------------------------------------------------------------ output selection
send M-f
wait_for "DOS Shell"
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
save_screen output_selection_keys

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
# The main window tells the new choice.
wait_for "Numbering:        Straight Numbering"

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

# --------------------------------------------------------------------- privacy
send M-o
wait_for "Privacy..."
send v
wait_for "OPTIONS - Privacy"
focus M-o
focus M-l
send BSpace BSpace BSpace 9 5
sleep 0.5
send Enter
wait_for -n "OPTIONS - Privacy"
wait_for_setting "$demo" "LivingPersons=omit"
wait_for_setting "$demo" "LivingAgeLimit=95"

# ------------------------------------------------------------------- set paths
# A folder typed into the box is added when it holds a family database, and
# chosen; a folder without one is refused with a word. The folder box starts
# with the home folder ($HOME is the test's folder).
"$kindrex" demo "$work/other" >/dev/null
"$kindrex" demo "$work/third" >/dev/null
mkdir "$work/empty"
send M-o
wait_for "Set Paths..."
send s
wait_for "Perform Search"
wait_for_count "family/" 1
focus M-f
send -l "empty"
wait_for "$work/empty"
send M-a
wait_for "NO FAMILY DATABASE"
wait_for "$work/empty/ holds no family database"
save_screen set_paths_no_database
send Enter
wait_for -n "NO FAMILY DATABASE"
send BSpace BSpace BSpace BSpace BSpace
wait_for -n "$work/empty"
send -l "other/family"
wait_for "$work/other/family"
send M-a
wait_for "$work/other/family/"
# The list: Esc keeps the entry chosen, Enter takes the highlighted one.
send M-Down
wait_for_count "family/" 3
send Up Escape
wait_for_count "family/" 1
wait_for "$work/other/family/"
send M-Down
wait_for_count "family/" 3
send Up Enter
wait_for_count "family/" 1
wait_for "$demo/family/"
send Down
wait_for "$work/other/family/"

# Perform Search from the folder in the box: the folders listed and the
# mark stay, the new one is added at the end.
focus M-f
for _ in $(seq 12); do send BSpace; done
wait_for_count "other/family" 1
send M-s
wait_for "One new family database was found under $work/;"
send Enter
wait_for -n "One new family database"
send M-Down
wait_for "$work/third/family/"
wait_for_count "family/" 4
save_screen set_paths_after_search
send Escape
wait_for_count "family/" 1
wait_for "$work/other/family/"

# A search of the whole disk shows its progress and stops on Esc.
focus M-f
for _ in $(seq 60); do send BSpace; done
send -l "/"
send M-s
wait_for "Family databases under /"
wait_for "Folders searched:"
save_screen set_paths_search
send Escape
wait_for -n "Family databases under /"
wait_for "$work/other/family/"
send Enter
wait_for -n "Perform Search"
wait_for_setting "$demo" "DataFileLocation=$work/other/family/*,39"
wait_for_setting "$demo" "DataFileLocation=$demo/family/,39"
wait_for_setting "$demo" "DataFileLocation=$work/third/family/,39"
wait_for "/other/family/  (39 persons)"

send M-f
wait_for "DOS Shell"
send x
wait_for "EXIT=0"

# ------------------------------------------------------- a long surname's start
mkdir "$work/long"
cat >"$work/long/long.ged" <<'EOF'
0 HEAD
1 CHAR UTF-8
0 @I1@ INDI
1 NAME Anne Zoë /Featherstonehaugh-Cholmondeley/
1 SEX F
0 TRLR
EOF
(cd "$work/long" && "$kindrex" import-gedcom --select --into family long.ged >/dev/null)
start "$work/long"
wait_for "Kindrex 2.0"
send M-f
wait_for "DOS Shell"
send p
wait_for "Select RIN"
send Enter
wait_for "Person Selection"
send 1
wait_for "Featherstonehaugh"
save_screen person_selection_long_name
send M-g
wait_for "Book Generation Status"
wait_for "Done"
send Enter
wait_for -n "Book Generation Status"
wait_for "Starting person:  Anne Zoë Featherstonehaugh, RIN 1"

# The line under the report file tells, as the name is typed, what it makes.
send M-f
wait_for "DOS Shell"
send p
wait_for "Text book; name .pdf or .html"
focus Tab
send BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace
send -l "Family.pdf"
wait_for "Makes a PDF book"
send BSpace BSpace BSpace
send -l "html"
wait_for "Makes a web page (HTML)"
save_screen output_selection_format_line
send Escape
wait_for -n "KINDREX OutPut Selection"
send M-f
wait_for "DOS Shell"
send x
wait_for "EXIT=0"

# ------------------------------------------------- a terminal that is not UTF-8
# Borders in ASCII, names in plain letters.
KX_LANG=C start "$work/long"
wait_for "Kindrex 2.0"
wait_for "Starting person:  Anne Zoe Featherstonehaugh, RIN 1"
wait_for "To make it: File > Print..."
bottom_border_shown "\`"
if screen | grep -q "lqqq"; then fail "the borders are drawn with letters"; fi
save_screen main_window_ascii
send M-f
wait_for "DOS Shell"
send x
wait_for "EXIT=0"
echo "PASS"
