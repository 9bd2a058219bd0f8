// Unit tests of the numbering systems: parent prefixes, child numbers and
// labels, the third-generation mark, roman numerals and generation words.
#include "generator/numbering.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kindrex {
namespace {

using Kind = NumberingSystem;

// Numbers the children of one parent: `perMarriage[m - 1]` children in
// marriage m, with the parent's number marked as the children block marks it.
// Returns the stored numbers in listing order.
std::vector<std::string> NumberFamily(Numbering& numbering, const std::string& parentNumber,
                                      const std::vector<int>& perMarriage) {
  std::vector<std::string> stored;
  const std::string marked = MarkThirdGeneration(parentNumber);
  int listedBefore = 0;
  for (size_t m = 0; m < perMarriage.size(); ++m) {
    const std::string prefix = numbering.FormatParentNumber(marked, static_cast<int>(m) + 1);
    for (int k = 1; k <= perMarriage[m]; ++k) {
      const Numbering::ChildNumbers numbers =
          numbering.ChildNumber(prefix, k, 100, listedBefore, "");
      EXPECT_EQ(numbers.label, numbers.stored) << "Henry labels are the stored numbers";
      stored.push_back(numbers.stored);
    }
    listedBefore += perMarriage[m];
  }
  return stored;
}

TEST(RomanNumeralTest, RightAlignedInNineColumnsAndBlankOutsideOneToFifty) {
  const std::vector<std::pair<int, std::string>> cases = {
      {1, "        i"},  {3, "      iii"},  {4, "       iv"},  {9, "       ix"},  {38, "  xxxviii"},
      {39, "    xxxix"}, {49, "     xlix"}, {50, "        l"}, {51, "         "}, {0, "         "},
  };
  for (const auto& [n, numeral] : cases) EXPECT_EQ(RomanNumeral(n), numeral) << n;
  // Every slot is exactly one numeral: no two neighbours share a text.
  for (int n = 1; n < 50; ++n) EXPECT_NE(RomanNumeral(n), RomanNumeral(n + 1)) << n;
}

TEST(RegisterNumberingTest, ChildrenAreCountedThroughTheBookAndLabelledWithNumerals) {
  Numbering numbering(Kind::kRegister, "1", false, '-');
  // The parent prefix is the number unchanged, the mark included.
  EXPECT_EQ(numbering.FormatParentNumber("1", 1), "1");
  EXPECT_EQ(numbering.FormatParentNumber("123-", 2), "123-");

  const std::vector<std::pair<std::string, std::string>> expected = {
      {" 2", "    2        i"}, {" 3", "    3       ii"}, {" 4", "    4      iii"}};
  for (int k = 1; k <= 3; ++k) {
    const auto numbers = numbering.ChildNumber("1", k, 7, 0, "");
    EXPECT_EQ(numbers.stored, expected[k - 1].first);
    EXPECT_EQ(numbers.label, expected[k - 1].second);
  }
  // The first child of the next parent goes on from the shared counter.
  const auto next = numbering.ChildNumber(" 2", 1, 8, 0, "");
  EXPECT_EQ(next.stored, " 5");
  EXPECT_EQ(next.label, "    5        i");
}

TEST(RegisterNumberingTest, StraightNumbersCarryNoNumeral) {
  Numbering numbering(Kind::kStraight, "1", false, '-');
  std::vector<std::string> labels;
  for (int k = 1; k <= 3; ++k) {
    const auto numbers = numbering.ChildNumber("1", k, 7, 0, "");
    EXPECT_EQ(numbers.label, numbers.stored);
    labels.push_back(numbers.label);
  }
  EXPECT_EQ(labels, (std::vector<std::string>{" 2", " 3", " 4"}));
}

TEST(RegisterNumberingTest, StartNumberDecidesWhereTheCountBegins) {
  struct Case {
    Kind system;
    std::string start;
    std::string stored, label;
  };
  const std::vector<Case> cases = {
      {Kind::kRegister, "10", " 11", "   11        i"},
      // A start that is not a number counts from 0.
      {Kind::kRegister, "A7", " 1", "    1        i"},
      {Kind::kStraight, "", " 1", " 1"},
      // Past 16 bits the count goes on; a wide number fills its 5 columns.
      {Kind::kRegister, "32767", " 32768", "32768        i"},
      {Kind::kStraight, "65535", " 65536", " 65536"},
      {Kind::kRegister, "99999", " 100000", "100000        i"},
  };
  for (const Case& c : cases) {
    Numbering numbering(c.system, c.start, false, '-');
    const auto numbers = numbering.ChildNumber("x", 1, 7, 0, "");
    EXPECT_EQ(numbers.stored, c.stored) << c.start;
    EXPECT_EQ(numbers.label, c.label) << c.start;
  }
}

TEST(RegisterNumberingTest, FiftyFirstChildOfAMarriageHasABlankNumeral) {
  Numbering numbering(Kind::kRegister, "1", false, '-');
  Numbering::ChildNumbers numbers;
  for (int k = 1; k <= 51; ++k) {
    numbers = numbering.ChildNumber("1", k, 7, 0, "");
    if (k == 50) {
      EXPECT_EQ(numbers.label, "   51        l");
    }
  }
  EXPECT_EQ(numbers.stored, " 52");
  EXPECT_EQ(numbers.label, "   52" + std::string(9, ' '));
}

TEST(HenryNumberingTest, ModifiedNumbersChildrenOfAllMarriagesOnFromOneDigitRun) {
  struct Case {
    std::string parent;
    std::vector<int> perMarriage;
    std::vector<std::string> stored;
  };
  const std::vector<Case> cases = {
      {"12", {2, 1}, {"121", "122", "123"}},
      {"1", {1, 2}, {"11", "12", "13"}},
      // A childless marriage between two others leaves the digits running.
      {"1", {1, 0, 1}, {"11", "12"}},
      // No brackets under "Henry, Modified", however many marriages.
      {"12", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, {"121"}},
  };
  for (const Case& c : cases) {
    Numbering numbering(Kind::kHenryModified, "1", false, '-');
    EXPECT_EQ(NumberFamily(numbering, c.parent, c.perMarriage), c.stored) << c.parent;
  }
}

TEST(HenryNumberingTest, DigitsRunThroughLettersAndThenThePositionInBraces) {
  Numbering numbering(Kind::kHenryModified, "1", false, '-');
  const std::vector<std::pair<int, std::string>> cases = {
      {9, "19"}, {10, "1A"}, {35, "1Z"}, {36, "1a"}, {61, "1z"}, {62, "1{62}"}, {100, "1{100}"}};
  for (const auto& [k, stored] : cases) {
    EXPECT_EQ(numbering.ChildNumber("1", k, 7, 0, "").stored, stored) << k;
  }
  // Under "Henry, Modified" the position counts the earlier marriages' children.
  EXPECT_EQ(numbering.ChildNumber("1", 2, 7, 60, "").stored, "1{62}");
  // A braced digit is one digit: it counts once and stays whole as a last digit.
  EXPECT_EQ(CountDigits("1{62}"), 2);
  EXPECT_EQ(MarkThirdGeneration("12{62}"), "12{62}-");
  Numbering separated(Kind::kHenryMormem, "1", true, '.');
  EXPECT_EQ(separated.FormatParentNumber("12{62}-", 1), "12{62}.");
  EXPECT_EQ(separated.FormatParentNumber("1{62}", 2), "1({62})");
}

TEST(HenryNumberingTest, MormemMarksEachLaterMarriageWithItsBrackets) {
  struct Case {
    std::string parent;
    std::vector<int> perMarriage;
    std::vector<std::string> stored;
  };
  const std::vector<Case> cases = {
      {"12", {2, 1, 1}, {"121", "122", "1(2)1", "1[2]1"}},
      {"1", {0, 2}, {"(1)1", "(1)2"}},
  };
  for (const Case& c : cases) {
    Numbering numbering(Kind::kHenryMormem, "1", false, '-');
    EXPECT_EQ(NumberFamily(numbering, c.parent, c.perMarriage), c.stored) << c.parent;
  }

  // The bracket pair of every marriage from the 2nd to the 20th, then the
  // marriage number in braces with the last digit.
  const std::vector<std::string> prefixes = {
      "12",   "1(2)", "1[2]", "1{2}", "1<2>", "1:2:", "1|2|", "1`2'", "1\\2/", "1\"2\"", "1!2!",
      "1#2#", "1%2%", "1&2&", "1*2*", "1^2^", "1~2~", "1$2$", "1?2?", "1@2@",  "1{21=2}"};
  Numbering numbering(Kind::kHenryMormem, "1", false, '-');
  for (int m = 1; m <= 21; ++m) {
    EXPECT_EQ(numbering.FormatParentNumber("12", m), prefixes[m - 1]) << m;
  }
  EXPECT_EQ(numbering.FormatParentNumber("1", 22), "{22=1}");
  EXPECT_EQ(numbering.ChildNumber("1{21=2}", 1, 7, 5, "").stored, "1{21=2}1");
  // The braced marriage group stands for the one digit it holds.
  EXPECT_EQ(CountDigits("1{21=2}1"), 3);
  EXPECT_EQ(GenerationOfNumber("1{21=2}1"), "THIRD");
}

TEST(HenryNumberingTest, SeparatorFollowsEveryThirdGeneration) {
  // Separator on, ".": the marked parent's prefix ends in the separator.
  Numbering modified(Kind::kHenryModified, "1", true, '.');
  EXPECT_EQ(NumberFamily(modified, "111", {2}), (std::vector<std::string>{"111.1", "111.2"}));
  EXPECT_EQ(NumberFamily(modified, "111.1", {1}), (std::vector<std::string>{"111.11"}));
  Numbering mormem(Kind::kHenryMormem, "1", true, '.');
  EXPECT_EQ(NumberFamily(mormem, "1(2)3", {0, 2}),
            (std::vector<std::string>{"1(2)(3).1", "1(2)(3).2"}));

  // Separator off: the mark is only removed.
  Numbering plain(Kind::kHenryModified, "1", false, '.');
  EXPECT_EQ(plain.FormatParentNumber("111-", 1), "111");
  EXPECT_EQ(NumberFamily(plain, "111", {1}), (std::vector<std::string>{"1111"}));
}

TEST(HenryNumberingTest, ThirdGenerationMarkCountsDigitsOnly) {
  const std::vector<std::pair<std::string, std::string>> cases = {{"", "-"},
                                                                  {"1", "1"},
                                                                  {"12", "12"},
                                                                  {"123", "123-"},
                                                                  {"1(2)3", "1(2)3-"},
                                                                  {"1(2)(3).1", "1(2)(3).1"},
                                                                  {"111.111", "111.111-"},
                                                                  {" 12", " 12"},
                                                                  {" 123", " 123-"},
                                                                  {"zzz", "zzz-"}};
  for (const auto& [number, marked] : cases)
    EXPECT_EQ(MarkThirdGeneration(number), marked) << number;
}

TEST(RecordNumberingTest, RinAndIdNumbers) {
  Numbering rin(Kind::kRinNumber, "1", false, '-');
  const auto big = rin.ChildNumber("1", 1, 40000, 0, "{RIN:40000}");
  EXPECT_EQ(big.stored, "40000");
  EXPECT_EQ(big.label, "40000");
  EXPECT_EQ(rin.ChildNumber("1", 2, 65535, 0, "").stored, "65535");

  Numbering id(Kind::kIdNumber, "1", false, '-');
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"{RIN:5, ID:A-7}", "A-7"}, {"{ID:A-7}", "A-7"}, {"{RIN:5}", ""}, {"", ""}};
  for (const auto& [annotation, stored] : cases) {
    const auto numbers = id.ChildNumber("A-1", 1, 5, 0, annotation);
    EXPECT_EQ(numbers.stored, stored) << annotation;
    EXPECT_EQ(numbers.label, stored) << annotation;
  }
  // The ID system passes the parent's number through unchanged.
  EXPECT_EQ(id.FormatParentNumber("A-123-", 2), "A-123-");
}

TEST(GenerationWordTest, GenerationOfANumberIsItsCountOfDigits) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"1", "FIRST"},
      {"123", "THIRD"},
      {"12(3).1", "FOURTH"},
      {"1[2]-", "SECOND"},
      {"123456789", "NINTH"},
      {std::string(29, '1'), "TWENTY-NINETH"},
      {std::string(39, '2'), "THIRTY-NINETH"},
      {std::string(49, 'a'), "FORTY-NINETH"},
      {std::string(50, '1'), "FIFTIETH"},
      {std::string(51, '1'), "51ST"},
      {std::string(52, '1'), "52ND"},
      {std::string(53, '1'), "53RD"},
      {std::string(54, '1'), "54TH"},
      {std::string(111, '1'), "111TH"},
      {std::string(112, '1'), "112TH"},
      {std::string(121, '1'), "121ST"},
  };
  for (const auto& [number, word] : cases) EXPECT_EQ(GenerationOfNumber(number), word) << number;

  const auto& words = GenerationOrdinals();
  EXPECT_EQ(words[0], "FIRST");
  EXPECT_EQ(words[8], "NINTH");
  EXPECT_EQ(words[11], "TWELFTH");
  EXPECT_EQ(words[19], "TWENTIETH");
  EXPECT_EQ(words[20], "TWENTY-FIRST");
  EXPECT_EQ(words[49], "FIFTIETH");
  for (int g = 1; g <= 50; ++g) EXPECT_EQ(GenerationWord(g), words[g - 1]) << g;
}

}  // namespace
}  // namespace kindrex
