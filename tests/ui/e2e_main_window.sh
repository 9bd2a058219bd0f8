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

source "$(dirname "${BASH_SOURCE[0]}")/tmux_session.sh" e2e "$@"
KX_ENV="SOURCE_DATE_EPOCH=946729815"

# Sends keys one at a time, giving the program a moment for each.
keys() {
  for k in "$@"; do
    send "$k"
    sleep 0.2
  done
}

# Chooses a menu item: the menu's access key, then the item's.
menu() {
  keys "M-$1"
  wait_for "$2"
  keys "$3"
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
wait_for_setting "$work/demo" "IncludeRINinBook=1"
wait_for_setting "$work/demo" "CapitalizeSurname=1"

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
wait_for_setting "$work/demo" "IndexColumns=3"
wait_for_setting "$work/demo" "BlankLineifNoInfo=0"
wait_for_setting "$work/demo" "TypeofPrinter=Epson Compatible"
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
wait_for_setting "$work/demo" "PageSize=66"
wait_for_setting "$work/demo" "Header=1,The Ashworth Family"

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
