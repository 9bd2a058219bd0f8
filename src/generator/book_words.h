// How the book dresses the words of the database: qualifier words and month
// names of dates, prepositions before places, capital surnames, and titles and
// larger place parts shortened through the lists Title.Ini and Location.Ini.
#pragma once
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "database/family_database.h"
#include "settings/book_options.h"

namespace kindrex {

// The styled texts of one person, as the entry, the marriages, the child lines
// and the index print them.
struct CurrentPerson {
  Rin rin = 0;
  IndividualRecord individual;
  std::string givenNames, surname, title;
  std::string birthDate, birthPlace;
  std::string christeningDate, christeningPlace;
  std::string deathDate, deathPlace;
  std::string burialDate, burialPlace;
  int birthYear = 0;
  int deathYear = 0;
  // Living or private: the book shows the name only (or "Living"), no
  // dates, places, annotations, notes or ancestry.
  bool concealed = false;
};

class BookPrivacy;

// The text, or `count` underscores (a blank to fill in by hand) when it is empty.
std::string OrBlank(std::string_view text, std::size_t count);

// The word, or the short form of the first entry of `list` that contains it.
std::string AbbreviateWord(const std::vector<std::string>& list, const std::string& word);

class BookWords {
 public:
  // The qualifier words are spelled out when the options say so.
  BookWords(const BookOptions& options, const FamilyDatabase& database);
  // Reads Title.Ini and Location.Ini from `dir`; throws KindrexError when
  // either is missing.
  void LoadAbbreviationLists(const std::filesystem::path& dir);

  // (date text, place text) of one event.
  std::pair<std::string, std::string> EventText(const PackedDate& date,
                                                const PlaceRefs& place) const;
  // The person's texts; those of a person the book keeps private are the
  // name alone (or "Living" and the surname), with no dates or places.
  CurrentPerson LoadPerson(Rin rin) const;
  // What the book shows of the living; until it is given, everything.
  void UsePrivacy(const BookPrivacy* privacy) { privacy_ = privacy; }
  // "in ", "at " or nothing.
  const std::string& PlacePreposition() const { return options_.placePreposition; }

  const QualifierWords& BookQualifierWords() const { return qualifierWords_; }
  const MonthNames& BookMonthNames() const { return monthNames_; }
  const std::vector<std::string>& TitleList() const { return titleList_; }
  const std::vector<std::string>& LocationList() const { return locationList_; }

 private:
  const BookOptions& options_;
  const FamilyDatabase& database_;
  QualifierWords qualifierWords_{"Bef", "Abt", "", "Aft"};
  MonthNames monthNames_{"Jan.", "Feb.", "Mar.", "Apr.", "May",  "Jun.",
                         "Jul.", "Aug.", "Sep.", "Oct.", "Nov.", "Dec."};
  const BookPrivacy* privacy_ = nullptr;
  std::vector<std::string> titleList_;
  std::vector<std::string> locationList_;
};

}  // namespace kindrex

namespace kindrex {
// The text of a person's ID number: the field up to its first NUL, or, when
// it holds none, the whole field with trailing blanks removed.
std::string IdText(const IndividualRecord& individual);
}  // namespace kindrex
