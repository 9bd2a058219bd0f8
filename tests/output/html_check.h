// Checks of a book page that hold for any HTML book: the elements nest and
// close, every id is unique and every link inside the page has its target.
#pragma once
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kindrex::testing {

struct HtmlFacts {
  std::vector<std::string> errors;  // empty for a sound page
  std::set<std::string> ids;
  std::vector<std::string> links;             // the targets of href="#..."
  std::map<std::string, std::string> idTags;  // id -> the name of its element
};

inline std::string AttributeValue(std::string_view tag, std::string_view name) {
  const std::string key = " " + std::string(name) + "=\"";
  const size_t at = tag.find(key);
  if (at == std::string_view::npos) return {};
  const size_t start = at + key.size();
  return std::string(tag.substr(start, tag.find('"', start) - start));
}

inline HtmlFacts CheckHtml(std::string_view html) {
  static const std::set<std::string> kVoid = {"meta", "br", "img", "link", "hr"};
  HtmlFacts facts;
  std::vector<std::string> open;
  if (html.substr(0, 15) != "<!DOCTYPE html>") facts.errors.push_back("no doctype");
  for (size_t at = html.find('<'); at != std::string_view::npos; at = html.find('<', at + 1)) {
    const size_t end = html.find('>', at);
    if (end == std::string_view::npos) {
      facts.errors.push_back("unterminated tag");
      break;
    }
    const std::string_view tag = html.substr(at, end - at + 1);
    if (tag.substr(0, 2) == "<!") continue;
    const bool closing = tag[1] == '/';
    const size_t nameStart = closing ? 2 : 1;
    const size_t nameEnd = tag.find_first_of(" >", nameStart);
    const std::string name(tag.substr(nameStart, nameEnd - nameStart));
    if (name == "style") {  // the style sheet is text, not tags
      at = html.find("</style>", at);
      if (at == std::string_view::npos) facts.errors.push_back("<style> never closed");
      if (at == std::string_view::npos) break;
      continue;
    }
    if (closing) {
      if (open.empty() || open.back() != name) {
        facts.errors.push_back("</" + name + "> closes <" + (open.empty() ? "" : open.back()) +
                               ">");
      } else {
        open.pop_back();
      }
      continue;
    }
    if (kVoid.count(name) == 0) open.push_back(name);
    const std::string id = AttributeValue(tag, "id");
    if (!id.empty()) {
      if (!facts.ids.insert(id).second) facts.errors.push_back("id used twice: " + id);
      facts.idTags[id] = name;
    }
    const std::string href = AttributeValue(tag, "href");
    if (!href.empty() && href[0] == '#') facts.links.push_back(href.substr(1));
  }
  for (const std::string& name : open) facts.errors.push_back("<" + name + "> never closed");
  for (const std::string& link : facts.links) {
    if (facts.ids.count(link) == 0) facts.errors.push_back("no target for #" + link);
  }
  return facts;
}

}  // namespace kindrex::testing
