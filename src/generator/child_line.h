// What a child line of a children list needs: the child, the first spouse,
// and whether the child goes on to an entry of his own.
#pragma once
#include <string>

#include "database/records.h"

namespace kindrex {

// The texts of one person on a child line; place texts carry the preposition.
struct ChildLinePerson {
  Rin rin = 0;
  char sex = 0;
  std::string givenNames, surname, title, annotation;
  std::string birthDate, christeningDate, deathDate, burialDate;
  std::string birthPlace, christeningPlace, deathPlace, burialPlace;
  int birthYear = 0;
  int deathYear = 0;
  bool concealed = false;  // kept private: the name alone
};

struct ChildEntry {
  ChildLinePerson child;
  // The child has notes, children in the first marriage, or a further marriage.
  bool Continues = false;
  Mrin marriage = 0;       // the child's first marriage
  ChildLinePerson spouse;  // empty when there is no spouse or the book leaves the spouse out
  bool spouseOmitted = false;
};

}  // namespace kindrex
