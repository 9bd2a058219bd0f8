#!/usr/bin/env bash
# End-to-end test of the road to a book in a real terminal (tmux):
#  1. on the demo: File > Print, "Select RIN", a record number typed and the
#     person shown, a person found by name, Enter moving on to "&Generate
#     Book", the run to "Done",
#     and the report file; the set paths dialog opened and cancelled;
#  2. on a family of 65,535 persons: the book stopped in the middle leaves no
#     working file behind. The report file is a named pipe that the test
#     empties slowly, so the run is sure to be in the middle;
#  3. the same book ended by SIGTERM also leaves no working file behind.
#
#   e2e_book.sh KINDREX [SCREENS_DIR]
#
# With SCREENS_DIR, the text of the output selection, person selection, find
# person and set paths dialogs is saved there.
set -euo pipefail

command -v perl >/dev/null || { echo "perl is not installed; skipping"; exit 77; }
source "$(dirname "${BASH_SOURCE[0]}")/tmux_session.sh" book "$@"
drain=""
on_cleanup() { [ -z "$drain" ] || kill "$drain" 2>/dev/null || true; }

# Waits until a file matching the pattern `$1` exists.
wait_for_file() {
  local deadline=$((SECONDS + 20)) found
  while [ $SECONDS -lt $deadline ]; do
    for found in $1; do
      [ -e "$found" ] && return 0
    done
    sleep 0.05
  done
  fail "$1 never appeared"
}

# The screen line that shows `$1`, with its colours.
coloured_line() {
  local n
  n=$(screen | grep -nF -- "$1" | head -1 | cut -d: -f1)
  [ -n "$n" ] && tmux_ capture-pane -p -e -t kx | sed -n "${n}p"
}

# Sends Enter in the record number box and waits until the focus is on
# "Generate Book" (its colours change).
enter_in_record_number() {
  local before deadline=$((SECONDS + 20))
  before=$(coloured_line "Generate Book")
  send Enter
  while [ $SECONDS -lt $deadline ]; do
    [ "$(coloured_line "Generate Book")" != "$before" ] && return 0
    sleep 0.05
  done
  fail "Enter in the record number box did not move the focus to Generate Book"
}

# The line of KINDREX.INI in folder `$1` that begins with `$2`.
setting() { tr -d '\r' <"$1/KINDREX.INI" | grep -m1 "^$2" || true; }

# Each run keeps its working files in a folder of its own, kindrex-run-XXXXXX.
working_files=(Wtg.Wtg Print.Tmp Index.Tmp Temp.Cpy BookNdx.BDB EOLRel.Dat 'kindrex-run-*')

# Fails when folder `$1` holds a working file or folder; `$2` ends the message.
no_working_files() {
  local f found
  for f in "${working_files[@]}"; do
    for found in "$1"/$f; do
      [ ! -e "$found" ] || fail "working file $(basename "$found") left behind$2"
    done
  done
}

# ---------------------------------------------------------------- 1. the demo
"$kindrex" demo "$work/demo" >/dev/null
start "$work/demo"
wait_for "Kindrex 2.0"
send M-f
wait_for "DOS Shell"
send p
wait_for "KINDREX OutPut Selection"
wait_for "Modified Registered System"
save output_selection

# "Select RIN" is the default button; the demo's record number is 1.
send Enter
wait_for "Person Selection"
wait_for "Josiah"
wait_for "Marblehead, Essex, Massachusetts, USA"
[ "$(setting "$work/demo" "Location=")" = "Location=1,Printout.Rpt,LPT1" ] ||
  fail "Select RIN did not save [OutPutSelection]"

# The caret is after the record number: another person, then back to 1.
send BSpace 5
wait_for "Pierce"
wait_for "Hannah"
wait_for -n "Marblehead"
send BSpace 1
wait_for "Josiah"
wait_for "Abigail Trask-4"
save person_selection

# Find by Name lists the persons whose names hold the words typed; the one
# chosen puts its record number into the box.
send M-n
wait_for "Find Person by Name"
send -l "trask"
wait_for "John Trask  1722-1790  @I2@"
send -l " ab"
wait_for "Abigail Trask  1752-1779  @I4@"
wait_for -n "John Trask  1722-1790"
save find_person
send Enter
wait_for -n "Find Person by Name"
wait_for "Record Number:  4"
wait_for "Josiah Ashworth-1"
send BSpace 1
wait_for "Abigail Trask-4"

# Enter in the record number box only moves the focus on; the second Enter
# presses "&Generate Book".
enter_in_record_number
wait_for "Person Selection"
send Enter
wait_for "Book Generation Status"
wait_for "Done" 60
# The window ends with where the book went, and stays until it is closed.
wait_for "The book is in"
wait_for "$work/demo/Printout.Rpt"
[ "$(setting "$work/demo" "RecordNumber=")" = "RecordNumber=1" ] ||
  fail "Generate Book did not save [PersonSelection]"
report="$work/demo/Printout.Rpt"
[ -s "$report" ] || fail "no report file"
grep -q "FIRST GENERATION" "$report" || fail "the report has no first generation"
grep -q "Josiah" "$report" || fail "the report does not name the first person"
no_working_files "$work/demo" ""
send Enter
wait_for -n "Book Generation Status"

# The set paths dialog shows the marked data folder; Esc saves nothing.
before=$(md5sum <"$work/demo/KINDREX.INI")
send M-o
wait_for "Set Paths..."
send s
wait_for "Perform Search"
wait_for "$work/demo/family/"
save set_paths
send Escape
wait_for -n "Perform Search"
[ "$(md5sum <"$work/demo/KINDREX.INI")" = "$before" ] || fail "Cancel changed KINDREX.INI"

send M-f
wait_for "DOS Shell"
send x
wait_for "EXIT=0"

# ------------------------------------------------- 2. a long book, stopped
# A family of 65,535 men, each the father of the next two (RIN 2i and 2i+1),
# all with the same note.
perl - "$work/long/family" 65535 <<'EOF'
use strict;
use warnings;
my ($dir, $n) = @ARGV;
system('mkdir', '-p', $dir) == 0 or die;
sub put { my ($name, $bytes) = @_; open(my $f, '>:raw', "$dir/$name") or die; print $f $bytes; close $f; }
my $persons = "\0" x 92;
for my $i (1 .. $n) {
  my $record = pack('v5 a1', 1, 2, 0, 0, 0, 'M');
  $record .= "\0" x (74 - length $record);
  $record .= pack('v3', ($i % 2 == 0 && $i < $n) ? $i + 1 : 0, 2 * $i <= $n ? $i : 0,
                  int($i / 2));
  $record .= "\0" x (90 - length $record);
  $persons .= $record . pack('v', 1);
}
put('Indiv2.Dat', $persons);
my $marriages = "\0" x 28;
$marriages .= pack('v3', $_, 0, 2 * $_) . "\0" x 22 for 1 .. int($n / 2);
put('Marr2.Dat', $marriages);
put('Name2.Dat', "\0" x 21 . join('', map { "\0\0" . pack('a17', $_) . "\0\0" } 'Longline', 'Adam'));
put('Notes2.Dat', "\0" x 256 . pack('v A254', 0, 'A line of the family history that goes on.'));
EOF
"$kindrex" setup --data "$work/long/family" "$work/long" >/dev/null

# The report file is a named pipe, which the run writes directly, and which a
# slow reader empties 4 KB at a time: the run goes on at a few hundred KB a
# second, so the 18 MB book is sure to be in its middle when Stop is pressed,
# and the windows stay responsive.
mkfifo "$work/long/Printout.Rpt"
exec 3<>"$work/long/Printout.Rpt"
: >"$work/long/written"
(while :; do
  dd bs=4096 count=1 iflag=nonblock status=none >>"$work/long/written" 2>/dev/null || true
  sleep 0.01
done) <&3 &
drain=$!

# Starts kindrex on the long family and its book, and waits until the run
# is in the middle of the first generations.
start_long_book() {
  start "$work/long"
  wait_for "Kindrex 2.0"
  send M-f
  wait_for "DOS Shell"
  send p
  wait_for "Select RIN"
  send Enter
  wait_for "Person Selection"
  send 1
  wait_for "Longline"
  enter_in_record_number
  send Enter
  wait_for "Book Generation Status"
  wait_for "GENERATION"
  wait_for_file "$work/long/kindrex-run-*/Wtg.Wtg"
}

start_long_book
wait_for "Stop"

# Stop (the focused button) asks the run to stop; it does so at its next
# check and removes its working files. The window stays and tells where the
# pages written so far went, until it is closed.
send Enter
wait_for "Stopped: the pages written so far went to" 60
wait_for "$work/long/Printout.Rpt"
wait_for "Done"
save status_window_stopped "$work/long"
no_working_files "$work/long" " after Stop"
send Enter
wait_for -n "Book Generation Status"
wait_for "Kindrex 2.0"
written=$(stat -c %s "$work/long/written")
[ "$written" -lt 9000000 ] || fail "the run went on to the end ($written bytes written)"

send M-f
wait_for "DOS Shell"
send x
wait_for "EXIT=0"

# ------------------------------------- 3. a long book ended by SIGTERM
# A system shutdown ends the program in the middle of the book: the run is
# stopped as with Stop and removes its working files before the program ends.
[ -p "$work/long/Printout.Rpt" ] || fail "the named pipe was replaced"
start_long_book
program=$(pgrep -P "$(tmux_ display -p -t kx '#{pane_pid}')" -x kindrex)
[ -n "$program" ] || fail "no kindrex process"
kill -TERM "$program"
wait_for "EXIT="
no_working_files "$work/long" " after SIGTERM"
echo "PASS"
