// The poppler tools (pdfinfo, pdffonts, pdftotext, pdftoppm) as the tests of
// the PDF book use them.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"

namespace kindrex::testing {

inline std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// The standard output of `command` (its standard error is dropped).
inline std::string RunTool(const std::string& command) {
  std::string output;
  if (std::FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    ::pclose(pipe);
  }
  return output;
}

// The value of a field of pdfinfo's report ("Title", "Page size" ...).
inline std::string InfoField(const std::string& info, const std::string& field) {
  std::istringstream lines(info);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(field + ":", 0) != 0) continue;
    const std::size_t value = line.find_first_not_of(' ', field.size() + 1);
    return value == std::string::npos ? "" : line.substr(value);
  }
  return "";
}

inline bool PdfToolsPresent() {
  return std::system("command -v pdftotext pdfinfo pdffonts pdftoppm >/dev/null 2>&1") == 0;
}

// The text of every page, in page order.
inline std::vector<std::string> PdfPageTexts(const std::filesystem::path& pdf) {
  const std::string text = RunTool("pdftotext " + Quoted(pdf) + " -");
  std::vector<std::string> pages;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\f', start)) != std::string::npos; start = end + 1) {
    pages.push_back(text.substr(start, end - start));
  }
  return pages;
}

// The share of dark pixels of page `page` rendered in grey at a low resolution.
inline double InkedFraction(const TempDir& dir, const std::filesystem::path& pdf, int page) {
  const std::filesystem::path prefix = dir.path() / "ink";
  const std::string p = std::to_string(page);
  RunTool("pdftoppm -gray -r 30 -singlefile -f " + p + " -l " + p + " " + Quoted(pdf) + " " +
          Quoted(prefix));
  std::ifstream in(prefix.string() + ".pgm", std::ios::binary);
  std::string magic;
  int width = 0, height = 0, maxValue = 0;
  in >> magic >> width >> height >> maxValue;
  in.get();
  if (magic != "P5" || width <= 0 || height <= 0) return 0;
  std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height);
  in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
  std::size_t dark = 0;
  for (unsigned char v : pixels) dark += v < maxValue / 2;
  return static_cast<double>(dark) / static_cast<double>(pixels.size());
}

// A word of a page as pdftotext places it, in points from the page's top left.
struct PdfWord {
  std::string text;
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

struct PdfPage {
  double width = 0, height = 0;
  std::vector<PdfWord> words;
};

inline double AttributeOf(const std::string& tag, const std::string& name) {
  const std::size_t at = tag.find(" " + name + "=\"");
  return at == std::string::npos ? 0 : std::stod(tag.substr(at + name.size() + 3));
}

// The words of every page with their boxes (pdftotext -bbox).
inline std::vector<PdfPage> PdfWords(const std::filesystem::path& pdf) {
  const std::string html = RunTool("pdftotext -bbox " + Quoted(pdf) + " -");
  std::vector<PdfPage> pages;
  for (std::size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
    const std::size_t end = html.find('>', at);
    if (end == std::string::npos) break;
    const std::string tag = html.substr(at, end - at + 1);
    if (tag.rfind("<page ", 0) == 0) {
      pages.push_back({AttributeOf(tag, "width"), AttributeOf(tag, "height"), {}});
    } else if (tag.rfind("<word ", 0) == 0 && !pages.empty()) {
      const std::size_t close = html.find("</word>", end);
      std::string text = html.substr(end + 1, close - end - 1);
      for (const auto& [entity, c] : {std::pair<std::string, std::string>{"&amp;", "&"},
                                      {"&lt;", "<"},
                                      {"&gt;", ">"},
                                      {"&quot;", "\""}}) {
        for (std::size_t e; (e = text.find(entity)) != std::string::npos;) {
          text.replace(e, entity.size(), c);
        }
      }
      pages.back().words.push_back({text, AttributeOf(tag, "xMin"), AttributeOf(tag, "yMin"),
                                    AttributeOf(tag, "xMax"), AttributeOf(tag, "yMax")});
    }
  }
  return pages;
}

// The lines of words of a page (or of the words left of / right of `splitX`),
// top to bottom, each left to right.
inline std::vector<std::vector<PdfWord>> LinesOf(std::vector<PdfWord> words) {
  std::sort(words.begin(), words.end(), [](const PdfWord& a, const PdfWord& b) {
    return a.yMax != b.yMax ? a.yMax < b.yMax : a.xMin < b.xMin;
  });
  std::vector<std::vector<PdfWord>> lines;
  for (const PdfWord& word : words) {
    if (lines.empty() || std::abs(lines.back().front().yMax - word.yMax) > 2) lines.emplace_back();
    lines.back().push_back(word);
  }
  for (auto& line : lines) {
    std::sort(line.begin(), line.end(),
              [](const PdfWord& a, const PdfWord& b) { return a.xMin < b.xMin; });
  }
  return lines;
}

inline std::string LineText(const std::vector<PdfWord>& line) {
  std::string text;
  for (const PdfWord& word : line) text += (text.empty() ? "" : " ") + word.text;
  return text;
}

}  // namespace kindrex::testing
