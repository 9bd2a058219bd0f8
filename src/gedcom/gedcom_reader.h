// The line structure of a GEDCOM file: "level [@xref@] TAG [value]" lines
// made into a tree of records.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kindrex {

struct GedcomNode {
  int line = 0;          // line number in the file, from 1
  std::string xref;      // "@I1@" of a record, empty otherwise
  std::string tag;       // upper case as written
  std::string value;     // the raw bytes after the tag ("@@" already made "@")
  std::vector<GedcomNode> children;

  // The first child with `tag`, or nullptr.
  const GedcomNode* Child(std::string_view tag) const;
};

// Parses the bytes of a GEDCOM file (a byte order mark is skipped). Throws
// KindrexError naming the line of a line that is not a GEDCOM line.
// `progress` is called now and then with the bytes read so far.
std::vector<GedcomNode> ParseGedcom(std::string_view bytes,
                                    const std::function<void(size_t)>& progress = {});

}  // namespace kindrex
