// The line structure of a GEDCOM file.
#include "gedcom/gedcom_reader.h"

#include "common/error.h"

namespace kindrex {

const GedcomNode* GedcomNode::Child(std::string_view wanted) const {
  for (const GedcomNode& child : children) {
    if (child.tag == wanted) return &child;
  }
  return nullptr;
}

std::vector<GedcomNode> ParseGedcom(std::string_view bytes,
                                    const std::function<void(size_t)>& progress) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  std::vector<GedcomNode> records;
  std::vector<GedcomNode*> open;  // the node of each level on the current path
  int lineNumber = 0;
  size_t start = 0;
  auto fail = [&](const std::string& why) {
    throw KindrexError("line " + std::to_string(lineNumber) + ": " + why);
  };
  while (start < bytes.size()) {
    size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    // A CR LF (or LF CR) pair ends one line.
    size_t next = end;
    if (next < bytes.size()) {
      const char first = bytes[next++];
      if (next < bytes.size() && (bytes[next] == '\r' || bytes[next] == '\n') &&
          bytes[next] != first) {
        ++next;
      }
    }
    start = next;
    ++lineNumber;
    if (progress && lineNumber % 4096 == 0) progress(start);

    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.empty()) continue;

    size_t at = 0;
    int level = 0;
    while (at < line.size() && line[at] >= '0' && line[at] <= '9' && level < 100) {
      level = level * 10 + (line[at++] - '0');
    }
    if (at == 0) fail("a GEDCOM line begins with its level number: \"" + std::string(line.substr(0, 40)) + "\"");
    if (at >= line.size() || line[at] != ' ') fail("the level number must be followed by a blank");
    if (level > static_cast<int>(open.size())) {
      fail(open.empty() ? "the first line must be of level 0"
                        : "the level jumps from " + std::to_string(open.size() - 1) + " to " +
                              std::to_string(level));
    }
    while (at < line.size() && line[at] == ' ') ++at;

    GedcomNode node;
    node.line = lineNumber;
    if (at < line.size() && line[at] == '@') {
      const size_t close = line.find('@', at + 1);
      if (close == std::string_view::npos) fail("a cross-reference is not closed with \"@\"");
      node.xref = std::string(line.substr(at, close - at + 1));
      at = close + 1;
      while (at < line.size() && line[at] == ' ') ++at;
    }
    const size_t tagEnd = std::min(line.find(' ', at), line.size());
    node.tag = std::string(line.substr(at, tagEnd - at));
    if (node.tag.empty()) fail("the line has no tag");
    if (tagEnd < line.size()) {
      std::string_view value = line.substr(tagEnd + 1);
      for (size_t i = 0; i < value.size(); ++i) {
        node.value += value[i];
        if (value[i] == '@' && i + 1 < value.size() && value[i + 1] == '@') ++i;
      }
    }

    open.resize(static_cast<size_t>(level));
    if (level == 0) {
      records.push_back(std::move(node));
      open.push_back(&records.back());
    } else {
      GedcomNode* parent = open.back();
      parent->children.push_back(std::move(node));
      open.push_back(&parent->children.back());
    }
    // Pointers into `records` stay valid only until it grows: a level-0
    // record resets the path, so only the record just added is referenced.
  }
  return records;
}

}  // namespace kindrex
