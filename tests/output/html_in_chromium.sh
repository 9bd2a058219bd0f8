#!/usr/bin/env bash
# The web book in a real browser: a small family imported from GEDCOM (names
# with accents, a note holding a long web address) is written as a web page,
# and headless Chromium
#  1. takes a screenshot of it at a desktop's and at a phone's width,
#  2. prints it to PDF, whose text holds the book,
#  3. lays it out 320 pixels wide: nothing may be wider (no sideways scrolling).
# Skipped (exit 77) where Chromium is not installed.
#
#   html_in_chromium.sh KINDREX [KEEP_DIR]
#
# With KEEP_DIR, the page, the screenshots and the PDF are copied there.
set -euo pipefail

browser=$(command -v chromium || command -v chromium-browser || true)
[ -n "$browser" ] || { echo "chromium is not installed; skipping"; exit 77; }
kindrex=$(realpath "$1")
keep=${2:-}

work=$(mktemp -d "${TMPDIR:-/tmp}/kindrex-chromium-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Each run of the browser gets a profile of its own and nothing from the network.
browse() {
  timeout 120 "$browser" --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
    --disable-background-networking --disable-component-update --disable-sync \
    --user-data-dir="$(mktemp -d "$work/profile-XXXXXX")" "$@" 2>/dev/null
}

cat >family.ged <<'EOF'
0 HEAD
1 GEDC
2 VERS 5.5.1
2 FORM LINEAGE-LINKED
1 CHAR UTF-8
0 @I1@ INDI
1 NAME Jürgen /Müller/
1 SEX M
1 BIRT
2 DATE 1 JAN 1850
2 PLAC Zürich, Switzerland
1 NOTE Jürgen kept the mill at Zürich; his letters are kept at
2 CONT https://example.org/archives/families/mueller/juergen/letters-to-his-brother-in-america-1871-1890.html
1 FAMS @F1@
0 @I2@ INDI
1 NAME Zoë /Ångström/
1 SEX F
1 FAMS @F1@
0 @I3@ INDI
1 NAME Anna Maria /Müller/
1 SEX F
1 BIRT
2 DATE 3 MAR 1875
1 FAMC @F1@
1 FAMS @F2@
0 @I4@ INDI
1 NAME Otto /Schneider/
1 SEX M
1 FAMS @F2@
0 @I5@ INDI
1 NAME Karl /Schneider/
1 SEX M
1 FAMC @F2@
0 @I6@ INDI
1 NAME Peter /Müller/
1 SEX M
1 FAMC @F1@
0 @F1@ FAM
1 HUSB @I1@
1 WIFE @I2@
1 CHIL @I3@
1 CHIL @I6@
0 @F2@ FAM
1 HUSB @I4@
1 WIFE @I3@
1 CHIL @I5@
0 TRLR
EOF
"$kindrex" import-gedcom family.ged --into family --select >/dev/null || fail "import-gedcom"
sed -i 's/^Notes=.*\r$/Notes=5\r/' KINDREX.INI
"$kindrex" book --quiet --person @I1@ --output "$work/book.html" >/dev/null || fail "kindrex book"
grep -q "FIRST GENERATION" book.html || fail "the page holds no generation heading"

# 1. Screenshots: a page of text is no small file; a blank one would be.
browse --hide-scrollbars --window-size=1280,900 --screenshot="$work/desktop.png" \
  "file://$work/book.html" >/dev/null
browse --hide-scrollbars --window-size=390,844 --screenshot="$work/phone.png" \
  "file://$work/book.html" >/dev/null
for shot in desktop.png phone.png; do
  [ -s "$shot" ] || fail "no screenshot $shot"
  [ "$(head -c 8 "$shot" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$shot is no PNG"
  [ "$(stat -c %s "$shot")" -gt 10000 ] || fail "$shot looks blank ($(stat -c %s "$shot") bytes)"
done

# 2. Printed to PDF: the text of the book is in it.
browse --print-to-pdf="$work/book.pdf" --no-pdf-header-footer "file://$work/book.html" >/dev/null
[ "$(head -c 5 book.pdf)" = "%PDF-" ] || fail "no PDF printed"
if command -v pdftotext >/dev/null; then
  # Letter-spaced headings come out with blanks between the letters: compare
  # without blanks.
  text=$(pdftotext book.pdf - | tr -d ' \n')
  for words in FIRSTGENERATION SECONDGENERATION INDEX JürgenMüller ZoëÅngström KarlSchneider; do
    grep -q "$words" <<<"$text" || fail "the printed page lacks \"$words\""
  done
fi

# 3. At 320 pixels nothing is wider than the window.
cat >narrow.html <<'EOF'
<!DOCTYPE html>
<html><head><title>waiting</title></head><body style="margin:0">
<iframe id="book" src="book.html" style="width:320px;height:640px;border:0"></iframe>
<script>
document.getElementById("book").onload = function () {
  var page = this.contentDocument.documentElement;
  document.title = "width " + page.scrollWidth + " of " + page.clientWidth;
};
</script>
</body></html>
EOF
measure=$(browse --allow-file-access-from-files --virtual-time-budget=5000 --dump-dom \
  "file://$work/narrow.html" | grep -o "<title>width [0-9]* of [0-9]*</title>" || true)
[ -n "$measure" ] || fail "the page could not be measured in Chromium"
read -r wide of <<<"$(sed 's/[^0-9]*\([0-9]*\) of \([0-9]*\).*/\1 \2/' <<<"$measure")"
[ "$wide" -le "$of" ] || fail "the page is $wide pixels wide in a window of $of: it scrolls sideways"

if [ -n "$keep" ]; then
  mkdir -p "$keep"
  cp book.html desktop.png phone.png book.pdf "$keep"/
fi
echo "ok: screenshots, printed PDF and a ${wide}-pixel layout in a ${of}-pixel window"
