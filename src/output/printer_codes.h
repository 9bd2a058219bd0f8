// The control strings of the three printer families and the type sizes.
#pragma once
#include <string>

#include "settings/settings.h"

namespace kindrex {

struct PrinterCodes {
  std::string PrinterInit;
  std::string PrinterSetup2;
  std::string BoldOn, BoldOff;
  std::string ItalicOn, ItalicOff;
  std::string SixLinesPerInch, EightLinesPerInch;
  std::string NormalPitch, SmallPitch;
  std::string Pitch10, Pitch12, Pitch17;  // pitch of "Courier 10cpi", "12cpi", "17cpi"
  std::string AdultTypeCode, ChildTypeCode;
  int AdultLineWidth = 80;
  int ChildLineWidth = 80;
  // The report file is written without any control codes.
  bool codesOff = false;
};

// Builds the codes from "TypeofPrinter=", "AdultTypeSize=" and
// "ChildTypeSize="; for a report file with "IncludePrintControlCodes=" 0
// every string is empty and the child line width is 80. A type size that is
// none of the three texts gets an empty type code and 80 characters a line.
PrinterCodes BuildPrinterCodes(const Settings& settings, bool reportFile);

}  // namespace kindrex
