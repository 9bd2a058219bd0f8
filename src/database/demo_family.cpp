// The demo family: the descendants of Captain Josiah Ashworth of Marblehead.
#include "database/demo_family.h"

#include "database/database_writer.h"

namespace kindrex {
namespace {

// Each place lists four parts, the smallest first, and Liverpool leaves its fourth part empty.
// Each use of one of these constants adds the same words again, and the writer keeps equal words
// in a single Name2.Dat record.
const PlaceParts kMarblehead = {"Marblehead", "Essex", "Massachusetts", "USA"};
const PlaceParts kSalem = {"Salem", "Essex", "Massachusetts", "USA"};
const PlaceParts kBoston = {"Boston", "Suffolk", "Massachusetts", "USA"};
const PlaceParts kPortsmouth = {"Portsmouth", "Rockingham", "New Hampshire", "USA"};
const PlaceParts kAlbany = {"Albany", "Albany", "New York", "USA"};
const PlaceParts kWheeling = {"Wheeling", "Ohio", "West Virginia", "USA"};
const PlaceParts kLiverpool = {"Liverpool", "Lancashire", "England", ""};

// These codes are passed as the fourth argument of MakeDate. Their order follows
// ShortQualifierWords in family_database.cpp, where 0 reads Bef, 1 reads Abt, 2 adds no word and 3
// reads Aft.
constexpr int kBefore = 0, kAbout = 1, kPlain = 2, kAfter = 3;

// Wraps one DatabaseWriter with short helpers for the common cases. Persons or marriages that need
// more fields are built as specs and passed to the writer directly.
struct Family {
  DatabaseWriter writer;

  // The death date and place default to empty, for persons whose death is not recorded.
  // Christening, burial, title, ID number and notes stay at their PersonSpec defaults.
  Rin Person(std::vector<std::string> given, std::string surname, char sex, PackedDate born,
             PlaceParts bornAt, PackedDate died = {}, PlaceParts diedAt = {}) {
    PersonSpec p;
    p.givenNames = std::move(given);
    p.surname = std::move(surname);
    p.sex = sex;
    p.birthDate = born;
    p.birthPlace = std::move(bornAt);
    p.deathDate = died;
    p.deathPlace = std::move(diedAt);
    return writer.AddPerson(p);
  }
  // The spouses and all children must already have been added, because AddMarriage writes the
  // marriage into their records. `divorced` defaults to false.
  Mrin Marry(Rin husband, Rin wife, PackedDate date, PlaceParts place, std::vector<Rin> children,
             bool divorced = false) {
    MarriageSpec m;
    m.husband = husband;
    m.wife = wife;
    m.date = date;
    m.place = std::move(place);
    // The book lists a marriage's children in the reverse of the sibling
    // chain; they are given here oldest first.
    m.children.assign(children.rbegin(), children.rend());
    m.divorced = divorced;
    return writer.AddMarriage(m);
  }
  // Sets a title after the person is added, since Person takes none. AddName stores the word in
  // Name2.Dat, or reuses its record if the word is already there, and the reference is written
  // straight into the stored record.
  void Title(Rin rin, const std::string& title) {
    writer.Individual(rin).TitleRef = writer.AddName(title);
  }
};

}  // namespace

// The calls go generation by generation, and RINs follow call order. The captain is added first
// and so becomes RIN 1. Every person is added before the Marry call that names them.
unsigned WriteDemoFamily(const std::filesystem::path& folder) {
  Family f;
  auto& w = f.writer;

  // First generation.
  PersonSpec josiah;
  josiah.givenNames = {"Josiah"};
  josiah.surname = "Ashworth";
  josiah.title = "Captain";
  josiah.birthDate = MakeDate(1749, 2, 14, kPlain, 1);  // 14 Feb. 1749/1750
  josiah.birthPlace = kMarblehead;
  josiah.christeningDate = MakeDate(1750, 3, 4);
  josiah.christeningPlace = kMarblehead;
  josiah.deathDate = MakeDate(1821, 11, 30);
  josiah.deathPlace = kSalem;
  josiah.burialDate = MakeDate(1821, 12, 3);
  josiah.burialPlace = {"Harmony Grove", "Salem", "Massachusetts", "USA"};
  josiah.idNumber = "ASH-1";
  // These notes come to 273 bytes, more than one 254-byte block. AddPerson therefore stores them
  // as two note blocks, with the second padded with blanks.
  josiah.notes =
      "Josiah went to sea at twelve and was master of the schooner Prudence by the age of "
      "twenty-five. During the war he sailed as a privateer out of Marblehead.   "
      "In 1795 he gave up the sea and kept a chandlery on Derby Street in Salem, which his son "
      "Samuel carried on after him.";
  const Rin captain = w.AddPerson(josiah);

  // John Trask and Mary Goodale are added only to be Abigail's parents. No marriage names the
  // captain or Hannah as a child, so their parents stay unknown.
  const Rin johnTrask = f.Person({"John"}, "Trask", 'M', MakeDate(1722, 0, 0, kAbout), kSalem,
                                 MakeDate(1790), kSalem);
  const Rin maryTrask = f.Person({"Mary"}, "Goodale", 'F', MakeDate(1726), kSalem);
  const Rin abigail = f.Person({"Abigail"}, "Trask", 'F', MakeDate(1752, 6, 2), kSalem,
                               MakeDate(1779, 1, 19), kMarblehead);
  // Hannah needs two given names and a title, which Person cannot set. She gets a death date but
  // no death place.
  PersonSpec hannahSpec;
  hannahSpec.givenNames = {"Hannah", "Mary"};
  hannahSpec.surname = "Pierce";
  hannahSpec.title = "Mrs.";
  hannahSpec.sex = 'F';
  hannahSpec.birthDate = MakeDate(1755, 0, 0, kAbout);
  hannahSpec.birthPlace = kPortsmouth;
  hannahSpec.deathDate = MakeDate(1830, 0, 0, kAfter);
  const Rin hannah = w.AddPerson(hannahSpec);

  // Second generation.
  const Rin samuel = f.Person({"Samuel"}, "Ashworth", 'M', MakeDate(1773, 4, 9), kMarblehead,
                              MakeDate(1840, 8, 1), kSalem);
  const Rin mercy = f.Person({"Mercy"}, "Ashworth", 'F', MakeDate(1775, 9, 22), kMarblehead,
                             MakeDate(1850), kAlbany);
  PersonSpec danielSpec;
  danielSpec.givenNames = {"Daniel"};
  danielSpec.surname = "Ashworth";
  danielSpec.birthDate = MakeDate(1778, 5, 5);
  danielSpec.birthPlace = kMarblehead;
  // Daniel has a death date qualified by kBefore and no death place. His notes fit in a single
  // 254-byte block.
  danielSpec.deathDate = MakeDate(1799, 0, 0, kBefore);
  danielSpec.notes =
      "Daniel shipped as second mate on the brig Hope, bound for Canton in 1797. The brig was "
      "never heard of again.";
  const Rin daniel = w.AddPerson(danielSpec);
  const Rin josiahJr = f.Person({"Josiah"}, "Ashworth", 'M', MakeDate(1782, 3, 15), kMarblehead,
                                MakeDate(1848), kBoston);
  // Junior is stored in Name2.Dat like any other word and referenced as a title.
  f.Title(josiahJr, "Junior");
  const Rin lydia = f.Person({"Lydia"}, "Ashworth", 'F', MakeDate(1785, 5, 1), kMarblehead);

  f.Marry(johnTrask, maryTrask, MakeDate(1749), kSalem, {abigail});
  // The captain's marriages are added to his chain in call order: Abigail's first, then Hannah's
  // on the next line. Abigail is now both a child of the Trask marriage and a wife here.
  f.Marry(captain, abigail, MakeDate(1772, 10, 8), kMarblehead, {samuel, mercy, daniel});
  f.Marry(captain, hannah, MakeDate(1781, 0, 0, kAbout), kPortsmouth, {josiahJr, lydia});

  // Third generation.
  const Rin ruth = f.Person({"Ruth"}, "Lowell", 'F', MakeDate(1776), kBoston);
  const Rin ebenezer = f.Person({"Ebenezer"}, "Ashworth", 'M', MakeDate(1799, 2, 2), kSalem,
                                MakeDate(1866, 10, 10), kSalem);
  // A second given word fills the second given-name slot of the record.
  const Rin sarah = f.Person({"Sarah", "Ruth"}, "Ashworth", 'F', MakeDate(1801, 7, 7), kSalem);
  const Rin thomas = f.Person({"Thomas"}, "Ashworth", 'M', MakeDate(1804, 12, 24), kSalem,
                              MakeDate(1870), kWheeling);
  f.Marry(samuel, ruth, MakeDate(1798, 6, 1), kBoston, {ebenezer, sarah, thomas});

  const Rin jonathan = f.Person({"Jonathan"}, "Hale", 'M', MakeDate(1770), kAlbany,
                                MakeDate(1832), kAlbany);
  f.Title(jonathan, "Reverend");
  const Rin anna = f.Person({"Anna"}, "Hale", 'F', MakeDate(1797, 3, 3), kAlbany);
  const Rin jonathanJr = f.Person({"Jonathan", "Edwards"}, "Hale", 'M', MakeDate(1800), kAlbany);
  // Mercy, a child of the captain's first marriage, is the wife here. This marriage starts her own
  // chain of marriages.
  f.Marry(jonathan, mercy, MakeDate(1796, 11, 17), kMarblehead, {anna, jonathanJr});

  const Rin eliza = f.Person({"Eliza"}, "Brooks", 'F', MakeDate(1787), kBoston);
  const Rin catherine = f.Person({"Catherine"}, "Doyle", 'F', MakeDate(1790), kLiverpool);
  const Rin henry = f.Person({"Henry"}, "Ashworth", 'M', MakeDate(1807, 8, 8), kBoston);
  const Rin margaret = f.Person({"Margaret"}, "Ashworth", 'F', MakeDate(1813, 1, 30), kBoston,
                                MakeDate(1813, 5, 2), kBoston);
  // Josiah Jr.'s first marriage is flagged as divorced. His marriage to Catherine, on the next
  // line, follows it in his chain.
  f.Marry(josiahJr, eliza, MakeDate(1806, 4, 20), kBoston, {henry}, true);
  f.Marry(josiahJr, catherine, MakeDate(1812), kBoston, {margaret});

  const Rin amos = f.Person({"Amos"}, "Whitcomb", 'M', MakeDate(1780), kPortsmouth);
  f.Title(amos, "Doctor");
  const Rin lucy = f.Person({"Lucy"}, "Whitcomb", 'F', MakeDate(1810, 10, 1), kPortsmouth,
                            MakeDate(1895), kPortsmouth);
  // Lydia, from the captain's second marriage, becomes the wife of a titled husband.
  f.Marry(amos, lydia, MakeDate(1808, 9, 9), kMarblehead, {lucy});

  // Fourth generation.
  const Rin martha = f.Person({"Martha"}, "Cole", 'F', MakeDate(1803), kSalem);
  const Rin william = f.Person({"William", "Henry"}, "Ashworth", 'M', MakeDate(1826, 5, 17),
                               kSalem, MakeDate(1901, 2, 11), kBoston);
  const Rin charlotte = f.Person({"Charlotte"}, "Ashworth", 'F', MakeDate(1829), kSalem);
  f.Marry(ebenezer, martha, MakeDate(1825, 5, 5), kSalem, {william, charlotte});

  PersonSpec janeSpec;
  janeSpec.givenNames = {"Jane"};
  janeSpec.sex = 'F';
  janeSpec.birthDate = MakeDate(1808, 0, 0, kAbout);
  const Rin jane = w.AddPerson(janeSpec);  // her surname is not known
  const Rin george = f.Person({"George"}, "Ashworth", 'M', MakeDate(1832, 6, 6), kWheeling,
                              MakeDate(1899), kWheeling);
  f.Marry(thomas, jane, MakeDate(1830), kWheeling, {george});

  const Rin peter = f.Person({"Peter"}, "Vance", 'M', MakeDate(1795), kAlbany);
  const Rin elizaVance = f.Person({"Eliza"}, "Vance", 'F', MakeDate(1821, 4, 4), kAlbany);
  f.Marry(peter, anna, MakeDate(1820), kAlbany, {elizaVance});

  const Rin julia = f.Person({"Julia"}, "Ferris", 'F', MakeDate(1812), kBoston);
  const Rin edward = f.Person({"Edward"}, "Ashworth", 'M', MakeDate(1836, 3, 1), kBoston);
  f.Marry(henry, julia, MakeDate(1835), kBoston, {edward});

  // Fifth generation.
  const Rin emily = f.Person({"Emily"}, "Stone", 'F', MakeDate(1830), kBoston);
  PersonSpec arthurSpec;
  arthurSpec.givenNames = {"Arthur", "Lowell"};
  arthurSpec.surname = "Ashworth";
  arthurSpec.birthDate = MakeDate(1851, 1, 12);
  arthurSpec.birthPlace = kBoston;
  arthurSpec.deathDate = MakeDate(1924, 0, 0, kAfter);
  arthurSpec.idNumber = "ASH-51";
  // Arthur's notes fit in one note block. He also gets an ID number, the second in the family
  // besides the captain's.
  arthurSpec.notes =
      "Arthur studied at Harvard College and kept the family papers, from which much of this "
      "book is drawn.";
  const Rin arthur = w.AddPerson(arthurSpec);
  const Rin florence = f.Person({"Florence"}, "Ashworth", 'F', MakeDate(1854, 8, 30), kBoston);
  f.Marry(william, emily, MakeDate(1850, 6, 12), kBoston, {arthur, florence});

  const Rin clara = f.Person({"Clara"}, "Dunn", 'F', MakeDate(1838), kWheeling);
  const Rin walter = f.Person({"Walter"}, "Ashworth", 'M', MakeDate(1860, 7, 4), kWheeling);
  f.Marry(george, clara, MakeDate(1858), kWheeling, {walter});

  // Sixth generation.
  const Rin mabel = f.Person({"Mabel"}, "Grant", 'F', MakeDate(1856), kBoston);
  const Rin harold = f.Person({"Harold"}, "Ashworth", 'M', MakeDate(1880, 11, 11), kBoston);
  // This date is qualified by kAbout, so it reads as an approximate year with no day or month.
  f.Marry(arthur, mabel, MakeDate(1878, 0, 0, kAbout), kBoston, {harold});

  // Write runs only after every person and marriage has been added. It throws KindrexError when a
  // file cannot be written, and then no count is returned.
  w.Write(folder);
  // PersonCount is the number of AddPerson calls, which is 39 here, so the zero record is not
  // counted.
  return w.PersonCount();
}

}  // namespace kindrex
