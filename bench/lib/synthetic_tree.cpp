// Synthetic family trees for benchmarks.
#include "synthetic_tree.h"

#include <algorithm>
#include <deque>
#include <fstream>

#include "database/database_writer.h"

namespace kindrex::bench {
namespace {

// Fourteen names, matching the Below(14) in addPerson; kFemale has fourteen as well.
const char* kMale[] = {"John",   "William", "James",  "George", "Thomas", "Henry",    "Charles",
                       "Samuel", "Joseph",  "Edward", "Robert", "Daniel", "Benjamin", "Josiah"};
const char* kFemale[] = {"Mary",   "Elizabeth", "Sarah", "Anna",     "Margaret",
                         "Martha", "Hannah",    "Emily", "Lucy",     "Abigail",
                         "Ruth",   "Lydia",     "Clara", "Catherine"};
// Twenty surnames, matching every Below(20) below.
const char* kSurnames[] = {"Ashworth", "Baker",  "Cole",  "Dunn", "Ellis",  "Ferris", "Grant",
                           "Hale",     "Ives",   "Jones", "Kent", "Lowell", "Marsh",  "Noble",
                           "Oakes",    "Pierce", "Quinn", "Reed", "Stone",  "Trask"};
// Six places, matching Below(6). Most have four comma parts; the Liverpool entry has three, so
// Parts leaves its fourth part empty.
const char* kPlaces[] = {"Salem, Essex, Massachusetts, USA",
                         "Boston, Suffolk, Massachusetts, USA",
                         "Albany, Albany, New York, USA",
                         "Wheeling, Ohio, West Virginia, USA",
                         "Portsmouth, Rockingham, New Hampshire, USA",
                         "Liverpool, Lancashire, England"};

// A 32-bit linear congruential generator whose arithmetic wraps modulo 2^32. The constructor
// multiplies the seed and adds one, so seed 0 starts from state 1. Below drops the low 8 bits
// before taking the remainder, and n must be positive.
class Random {
 public:
  explicit Random(std::uint32_t seed) : state_(seed * 2654435761u + 1) {}
  int Below(int n) {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<int>((state_ >> 8) % static_cast<std::uint32_t>(n));
  }

 private:
  std::uint32_t state_;
};

}  // namespace

Tree MakeTree(int persons, std::uint32_t seed) {
  // Two persons is the least the root couple needs, and 65,535 keeps every RIN (index + 1) in
  // range.
  persons = std::clamp(persons, 2, 65535);
  Random random(seed);
  Tree tree;
  // One given name in three is doubled, and birthMonth runs 0..12. About two in three persons get
  // a death 20 to 79 years after birth, and one in five gets a two-paragraph note. The lambda
  // returns the new person's index.
  auto addPerson = [&](char sex, const std::string& surname, int year) {
    TreePerson p;
    p.sex = sex;
    const char* const* names = sex == 'M' ? kMale : kFemale;
    p.given = names[random.Below(14)];
    if (random.Below(3) == 0) {
      p.given += ' ';
      p.given += names[random.Below(14)];
    }
    p.surname = surname;
    p.birthYear = year;
    p.birthMonth = random.Below(13);
    // Month 0 stands for no known month, and then the day is 0 as well; otherwise the day is
    // 1..28.
    p.birthDay = p.birthMonth == 0 ? 0 : 1 + random.Below(28);
    if (random.Below(3) != 0) p.deathYear = year + 20 + random.Below(60);
    p.birthPlace = kPlaces[random.Below(6)];
    if (random.Below(5) == 0) {
      p.notes = p.given + " lived most of " + std::string(sex == 'M' ? "his" : "her") +
                " life near " + p.birthPlace + " and is remembered in the family papers.   " +
                "A second paragraph tells of the farm, the church and the neighbours.";
    }
    tree.persons.push_back(std::move(p));
    return static_cast<int>(tree.persons.size()) - 1;
  };
  // Appends the family to both spouses' lists in the order the marriages are made, and returns the
  // family's index.
  auto marry = [&](int husband, int wife, int year) {
    TreeFamily f;
    f.husband = husband;
    f.wife = wife;
    f.year = year;
    f.place = kPlaces[random.Below(6)];
    f.divorced = random.Below(40) == 0;
    tree.families.push_back(f);
    const int index = static_cast<int>(tree.families.size()) - 1;
    tree.persons[husband].families.push_back(index);
    tree.persons[wife].families.push_back(index);
    return index;
  };

  const int root = addPerson('M', "Ashworth", 1700);
  const int rootWife = addPerson('F', kSurnames[random.Below(20)], 1702);
  // The tree grows breadth-first: each queued couple is taken once and given 1 to 6 children,
  // until the person count is reached or the queue runs dry.
  std::deque<int> couples{marry(root, rootWife, 1725)};
  std::vector<int> unmarried[2];  // descendants waiting for a cousin: men, women
  while (!couples.empty() && static_cast<int>(tree.persons.size()) < persons) {
    const int family = couples.front();
    couples.pop_front();
    // Taken by value because marry pushes onto tree.families inside this loop, and a reference
    // could be left dangling when the vector reallocates.
    const TreeFamily parents = tree.families[family];
    // Children follow the mother's birth by 22 years plus 2 years each; with the root wife's 1702,
    // they are born in 1724, 1726 and so on.
    const int baseYear = tree.persons[parents.wife].birthYear + 22;
    const int count = 1 + random.Below(6);
    for (int c = 0; c < count && static_cast<int>(tree.persons.size()) < persons; ++c) {
      const char sex = random.Below(2) == 0 ? 'M' : 'F';
      const int child = addPerson(sex, tree.persons[parents.husband].surname, baseYear + 2 * c);
      tree.persons[child].parentFamily = family;
      tree.families[family].children.push_back(child);
      const int side = sex == 'M' ? 0 : 1;
      // Three in ten children stay single, and one in three of those waits in the list for a later
      // spouse.
      if (random.Below(10) >= 7) {  // stays single, perhaps to marry a cousin later
        if (random.Below(3) == 0) unmarried[side].push_back(child);
        continue;
      }
      auto& cousins = unmarried[1 - side];
      int spouse;
      // One time in twenty, a waiting person of the other sex is married instead of a newcomer;
      // the most recently added one is taken.
      if (!cousins.empty() && random.Below(20) == 0) {
        spouse = cousins.back();  // cousins who marry
        cousins.pop_back();
      } else if (static_cast<int>(tree.persons.size()) < persons) {
        spouse = addPerson(sex == 'M' ? 'F' : 'M', kSurnames[random.Below(20)],
                           baseYear + 2 * c + random.Below(5));
      } else {
        break;
      }
      const int year = tree.persons[child].birthYear + 22;
      // The husband always comes first in marry, whichever side the child is on.
      couples.push_back(sex == 'M' ? marry(child, spouse, year) : marry(spouse, child, year));
      // One married child in eight gets a second spouse, married ten years after the first; that
      // family is queued too.
      if (random.Below(8) == 0 && static_cast<int>(tree.persons.size()) < persons) {
        const int second = addPerson(sex == 'M' ? 'F' : 'M', kSurnames[random.Below(20)], year);
        couples.push_back(sex == 'M' ? marry(child, second, year + 10)
                                     : marry(second, child, year + 10));
      }
    }
  }
  return tree;
}

namespace {
// Splits at ", " into at most four parts, and anything after a fourth part is dropped. For
// example, "Liverpool, Lancashire, England" fills parts 0 to 2 and leaves part 3 empty.
PlaceParts Parts(const std::string& place) {
  PlaceParts parts;
  size_t start = 0;
  for (int i = 0; i < 4 && start <= place.size(); ++i) {
    size_t comma = place.find(", ", start);
    parts[i] = place.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (comma == std::string::npos) break;
    start = comma + 2;
  }
  return parts;
}
}  // namespace

void WriteDatabase(const Tree& tree, const std::filesystem::path& folder) {
  DatabaseWriter writer;
  for (const TreePerson& p : tree.persons) {
    PersonSpec person;
    size_t start = 0;
    // Splits the given name at spaces; the last piece is pushed after the loop, so "John Henry"
    // gives {"John", "Henry"} and "Mary" gives {"Mary"}.
    for (size_t space; (space = p.given.find(' ', start)) != std::string::npos; start = space + 1) {
      person.givenNames.push_back(p.given.substr(start, space - start));
    }
    person.givenNames.push_back(p.given.substr(start));
    person.surname = p.surname;
    person.title = p.title;
    person.sex = p.sex;
    person.birthDate = MakeDate(p.birthYear, p.birthMonth, p.birthDay);
    person.birthPlace = Parts(p.birthPlace);
    if (p.deathYear != 0) person.deathDate = MakeDate(p.deathYear);
    person.notes = p.notes;
    writer.AddPerson(person);
  }
  for (const TreeFamily& f : tree.families) {
    MarriageSpec marriage;
    // Person indexes become RINs by adding one, following the rule in Tree.
    marriage.husband = static_cast<Rin>(f.husband + 1);
    marriage.wife = static_cast<Rin>(f.wife + 1);
    marriage.date = MakeDate(f.year);
    marriage.place = Parts(f.place);
    marriage.divorced = f.divorced;
    // The sibling chain runs from the last child to the first, so that the
    // book lists them in order.
    for (auto c = f.children.rbegin(); c != f.children.rend(); ++c) {
      marriage.children.push_back(static_cast<Rin>(*c + 1));
    }
    writer.AddMarriage(marriage);
  }
  writer.Write(folder);
}

void WriteGedcom(const Tree& tree, const std::filesystem::path& file) {
  static const char* kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                  "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  // Binary mode keeps each "\n" as a bare LF line end.
  std::ofstream out(file, std::ios::binary);
  out << "0 HEAD\n1 SOUR KINDREX-BENCH\n1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n"
         "1 CHAR UTF-8\n";
  for (size_t i = 0; i < tree.persons.size(); ++i) {
    const TreePerson& p = tree.persons[i];
    out << "0 @I" << i + 1 << "@ INDI\n1 NAME " << p.given << " /" << p.surname << "/\n";
    out << "1 SEX " << p.sex << "\n1 BIRT\n2 DATE ";
    // Writes day, month and year, leaving out zero fields; day 5, month 3 and 1750 give "5 MAR
    // 1750".
    if (p.birthDay != 0) out << p.birthDay << " ";
    if (p.birthMonth != 0) out << kMonths[p.birthMonth - 1] << " ";
    out << p.birthYear << "\n2 PLAC " << p.birthPlace << "\n";
    if (p.deathYear != 0) out << "1 DEAT\n2 DATE " << p.deathYear << "\n";
    if (!p.notes.empty()) out << "1 NOTE " << p.notes << "\n";
    // parentFamily stays -1 for the root couple and for spouses added from outside the line, so
    // they get no FAMC.
    if (p.parentFamily >= 0) out << "1 FAMC @F" << p.parentFamily + 1 << "@\n";
    for (int f : p.families) out << "1 FAMS @F" << f + 1 << "@\n";
  }
  for (size_t i = 0; i < tree.families.size(); ++i) {
    const TreeFamily& f = tree.families[i];
    out << "0 @F" << i + 1 << "@ FAM\n1 HUSB @I" << f.husband + 1 << "@\n1 WIFE @I" << f.wife + 1
        << "@\n";
    // Children are written in birth order here, unlike the reversed chain given to the database
    // writer.
    for (int c : f.children) out << "1 CHIL @I" << c + 1 << "@\n";
    out << "1 MARR\n2 DATE " << f.year << "\n2 PLAC " << f.place << "\n";
    if (f.divorced) out << "1 DIV Y\n";
  }
  out << "0 TRLR\n";
}

}  // namespace kindrex::bench
