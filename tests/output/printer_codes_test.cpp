// Tests of the control strings of the printer families and the type sizes.
#include "output/printer_codes.h"

#include <gtest/gtest.h>

#include "common/files.h"
#include "data/embedded.h"

namespace kindrex {
namespace {

// Starts from the embedded KINDREX.INI with CRLF line ends, then sets the printer family, the
// adult and child type sizes, and the IncludePrintControlCodes value.
Settings PrinterSettings(const std::string& printer, const std::string& adult,
                         const std::string& child, const std::string& includeCodes) {
  std::string text = ToCrLf(EmbeddedFile("KINDREX.INI"));
  SetSettingValue(text, "TypeofPrinter=", printer);
  SetSettingValue(text, "AdultTypeSize=", adult);
  SetSettingValue(text, "ChildTypeSize=", child);
  SetSettingValue(text, "IncludePrintControlCodes=", includeCodes);
  return Settings(text);
}

// Each family yields its own control strings. The widths show that Courier 17cpi gives 132 columns
// and 12cpi gives 96.
TEST(PrinterCodesTest, FamiliesTypeSizesAndWidths) {
  const PrinterCodes hp = BuildPrinterCodes(
      PrinterSettings("HP LaserJet Compatible", "Courier 12cpi", "Courier 17cpi", "0"), false);
  EXPECT_EQ(hp.ChildTypeCode, "\x1b&k2S\x1b&l8D");
  EXPECT_EQ(hp.ChildLineWidth, 132);
  EXPECT_EQ(hp.AdultTypeCode, "\x1b&k4S\x1b&l8D");
  EXPECT_EQ(hp.AdultLineWidth, 96);
  EXPECT_EQ(hp.PrinterInit,
            "\x1b"
            "E\x1b&l0O\x1b&l0&L");
  EXPECT_EQ(hp.PrinterSetup2, "\x1b&s1C");

  const PrinterCodes ibm = BuildPrinterCodes(
      PrinterSettings("IBM Compatible", "Courier 10cpi", "Courier 10cpi", "0"), false);
  EXPECT_EQ(ibm.ItalicOn, "");
  EXPECT_EQ(ibm.ItalicOff, "");
  EXPECT_EQ(ibm.BoldOn,
            "\x1b"
            "E");
  EXPECT_EQ(ibm.PrinterInit, std::string("\x1b"
                                         "A\x0c\x1b"
                                         "2\x1b"
                                         "4\x18\x12"));
  EXPECT_EQ(ibm.AdultTypeCode, std::string("\x1bI\x02\x1b"
                                           "A\x0c\x1b"
                                           "2"));

  const PrinterCodes epson = BuildPrinterCodes(
      PrinterSettings("Epson Compatible", "Courier 10cpi", "Courier 12cpi", "0"), false);
  EXPECT_EQ(epson.NormalPitch,
            "\x12\x1bP\x1b"
            "E");
  EXPECT_EQ(epson.ChildTypeCode,
            "\x12\x1bM\x1bG\x1b"
            "0");
  EXPECT_EQ(epson.ChildLineWidth, 96);

  // An unknown family has no codes; an unknown type size gets 80 columns.
  const PrinterCodes unknown =
      BuildPrinterCodes(PrinterSettings("epson compatible", "Courier 11cpi", "", "0"), false);
  EXPECT_EQ(unknown.PrinterInit + unknown.BoldOn + unknown.ItalicOn + unknown.NormalPitch +
                unknown.AdultTypeCode + unknown.ChildTypeCode,
            "");
  EXPECT_EQ(unknown.AdultLineWidth, 80);
  EXPECT_EQ(unknown.ChildLineWidth, 80);
}

// A second argument of true builds codes for a report file. With IncludePrintControlCodes at 0,
// every code string is empty, and the child width drops to 80 while the adult width stays 132 for
// the same 17cpi size.
TEST(PrinterCodesTest, ReportFileKeepsCodesOnlyWhenAskedTo) {
  const PrinterCodes off = BuildPrinterCodes(
      PrinterSettings("HP LaserJet Compatible", "Courier 17cpi", "Courier 17cpi", "0"), true);
  EXPECT_TRUE(off.codesOff);
  EXPECT_EQ(off.PrinterInit + off.BoldOn + off.ItalicOn + off.NormalPitch + off.SmallPitch +
                off.ChildTypeCode + off.AdultTypeCode,
            "");
  EXPECT_EQ(off.ChildLineWidth, 80);
  EXPECT_EQ(off.AdultLineWidth, 132);

  // With the value 1, the codes and the 132-column child width are kept.
  const PrinterCodes on = BuildPrinterCodes(
      PrinterSettings("HP LaserJet Compatible", "Courier 17cpi", "Courier 17cpi", "1"), true);
  EXPECT_FALSE(on.codesOff);
  EXPECT_EQ(on.BoldOn, "\x1b(s3B");
  EXPECT_EQ(on.ChildLineWidth, 132);
}

}  // namespace
}  // namespace kindrex
