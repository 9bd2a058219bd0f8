// The control strings of the three printer families and the type sizes.
#include "output/printer_codes.h"

#include <array>
#include <string_view>

namespace kindrex {
namespace {

// One printer family's control strings, picked by an exact match of its name against
// "TypeofPrinter="; an empty string means the family sends nothing for that function.
struct Family {
  std::string_view name;
  std::string_view init, setup2, boldOn, boldOff, italicOn, italicOff, six, eight, normal, small,
      pitch10, pitch12, pitch17;
};

using namespace std::string_view_literals;
// The initialisers follow the field order of Family. Literals are split after each "\x1b" because
// a hex escape takes every hex digit that follows it, so "\x1bE" would become one different
// character instead of two.
const std::array<Family, 3> kFamilies = {{
    {"Epson Compatible", "\x1b@"sv, ""sv,
     "\x1b"
     "E"sv,
     "\x1b"
     "F"sv,
     "\x1b"
     "4"sv,
     "\x1b"
     "5"sv,
     "\x1b"
     "2"sv,
     "\x1b"
     "0"sv,
     "\x12\x1bP\x1b"
     "E"sv,
     "\x0f\x1bG"sv,
     "\x12\x1bP\x1b"
     "E"sv,
     "\x12\x1bM\x1bG"sv, "\x0f\x1bG"sv},
    {"IBM Compatible",
     "\x1b"
     "A\x0c\x1b"
     "2\x1b"
     "4\x18\x12"sv,
     ""sv,
     "\x1b"
     "E"sv,
     "\x1b"
     "F"sv,
     ""sv, ""sv,
     "\x1b"
     "A\x0c\x1b"
     "2"sv,
     "\x1b"
     "0"sv,
     "\x1bI\x02"sv,
     "\x1b"
     "F\x02\x1b\x0f"sv,
     "\x1bI\x02"sv, "\x1bI\x02\x1b:"sv,
     "\x1b"
     "F\x02\x1b\x0f"sv},
    {"HP LaserJet Compatible",
     "\x1b"
     "E\x1b&l0O\x1b&l0&L"sv,
     "\x1b&s1C"sv, "\x1b(s3B"sv, "\x1b(s0B"sv, "\x1b(s1S"sv, "\x1b(s0S"sv, "\x1b&l6D"sv,
     "\x1b&l8D"sv, "\x1b&k0S"sv, "\x1b&k2S"sv, "\x1b&k0S"sv, "\x1b&k4S"sv, "\x1b&k2S"sv},
}};

// Maps one of three exact type-size texts to a pitch code followed by a line-spacing code, plus a
// line width. For example, "Courier 12cpi" gives Pitch12 + EightLinesPerInch and 96 characters;
// any other text gives an empty code and 80.
void SetTypeSize(const PrinterCodes& codes, const std::string& size, std::string& typeCode,
                 int& lineWidth) {
  if (size == "Courier 10cpi") {
    typeCode = codes.Pitch10 + codes.SixLinesPerInch;
    lineWidth = 80;
  } else if (size == "Courier 12cpi") {
    typeCode = codes.Pitch12 + codes.EightLinesPerInch;
    lineWidth = 96;
  } else if (size == "Courier 17cpi") {
    typeCode = codes.Pitch17 + codes.EightLinesPerInch;
    lineWidth = 132;
  } else {
    typeCode.clear();
    lineWidth = 80;
  }
}

}  // namespace

PrinterCodes BuildPrinterCodes(const Settings& settings, bool reportFile) {
  PrinterCodes codes;
  const std::string& printer = settings.Get("TypeofPrinter=");
  // The family names are distinct, so at most one entry matches. An unknown printer name leaves
  // every string empty.
  for (const Family& f : kFamilies) {
    if (printer != f.name) continue;
    codes.PrinterInit = f.init;
    codes.PrinterSetup2 = f.setup2;
    codes.BoldOn = f.boldOn;
    codes.BoldOff = f.boldOff;
    codes.ItalicOn = f.italicOn;
    codes.ItalicOff = f.italicOff;
    codes.SixLinesPerInch = f.six;
    codes.EightLinesPerInch = f.eight;
    codes.NormalPitch = f.normal;
    codes.SmallPitch = f.small;
    codes.Pitch10 = f.pitch10;
    codes.Pitch12 = f.pitch12;
    codes.Pitch17 = f.pitch17;
  }
  // This must run after the family strings are copied, because the type codes are built from
  // Pitch10/12/17 and the lines-per-inch strings.
  SetTypeSize(codes, settings.Get("AdultTypeSize="), codes.AdultTypeCode, codes.AdultLineWidth);
  SetTypeSize(codes, settings.Get("ChildTypeSize="), codes.ChildTypeCode, codes.ChildLineWidth);

  // A report file without control codes keeps only the adult line width. Every string is cleared,
  // the child width is forced to 80, and codesOff tells later code that no codes are written.
  if (reportFile && settings.Number("IncludePrintControlCodes=") == 0) {
    const int adultWidth = codes.AdultLineWidth;
    codes = PrinterCodes{};
    codes.AdultLineWidth = adultWidth;
    codes.ChildLineWidth = 80;
    codes.codesOff = true;
  }
  return codes;
}

}  // namespace kindrex
