// The notes of a person entry: the database notes as running prose or as
// selected tagged items, and the person's own notes file.
#include <algorithm>
#include <filesystem>

#include "common/files.h"
#include "common/text.h"
#include "database/family_items.h"
#include "generator/entry_writer.h"

namespace kindrex {
namespace fs = std::filesystem;

namespace {

// True when any block holds a byte above 32, that is, anything other than blanks and control
// bytes.
bool HasPrintable(const std::vector<std::string>& blocks) {
  return std::any_of(blocks.begin(), blocks.end(), [](const std::string& block) {
    return std::any_of(block.begin(), block.end(),
                       [](char c) { return static_cast<unsigned char>(c) > 32; });
  });
}

}  // namespace

// Joins the blocks into one text and asks FamilyItemCuts which ranges belong to private marriages.
// It then drops those ranges while each block keeps its own slice. A cut covers the bytes from
// first up to, but not including, last. The loop only moves forward through the cuts, so they must
// come in ascending order.
std::vector<std::string> EntryWriter::ShownNoteBlocks(const IndividualRecord& person,
                                                      bool* itemsLeftOut) const {
  std::vector<std::string> blocks;
  std::string notes;
  for (const NoteRecord& block : database_.NoteBlocks(person)) {
    blocks.emplace_back(block.Text.data(), block.Text.size());
    notes += blocks.back();
  }
  // Cleared first, since the callback can only set it.
  if (itemsLeftOut != nullptr) *itemsLeftOut = false;
  const std::vector<NoteCut> cuts = FamilyItemCuts(notes, [&](Mrin mrin) {
    const bool leftOut = privacy_ != nullptr && privacy_->IsPrivateMarriage(mrin);
    if (leftOut && itemsLeftOut != nullptr) *itemsLeftOut = true;
    return leftOut;
  });
  // Without cuts, the blocks are returned as read.
  if (cuts.empty()) return blocks;
  // The blocks keep their bounds: a block's end still ends a run of NULs.
  std::vector<std::string> shown;
  std::size_t start = 0;
  auto cut = cuts.begin();
  for (const std::string& block : blocks) {
    std::string text;
    // i runs over the joined text. With blocks of 10 and 5 bytes and a cut from 8 to 12, the first
    // block keeps bytes 0 to 7 and the second keeps bytes 12 to 14.
    for (std::size_t i = start; i < start + block.size(); ++i) {
      while (cut != cuts.end() && cut->last <= i) ++cut;
      if (cut == cuts.end() || i < cut->first) text += notes[i];
    }
    shown.push_back(std::move(text));
    start += block.size();
  }
  return shown;
}

// Without a privacy filter, or when all living persons are shown, a note reference counts by
// itself and the notes are not read. Otherwise the test is the same one WriteNotes makes.
bool EntryWriter::HasNotesToShow(const CurrentPerson& person) const {
  if (person.individual.FirstNoteRef == 0 || person.concealed) return false;
  if (privacy_ == nullptr || privacy_->Mode() == LivingMode::kAll) return true;
  bool itemsLeftOut = false;
  const std::vector<std::string> blocks = ShownNoteBlocks(person.individual, &itemsLeftOut);
  return !itemsLeftOut || HasPrintable(blocks);
}

void EntryWriter::WriteNotes(const CurrentPerson& person) {
  if (person.concealed) return;
  if (options_.InternalNotes() && person.individual.FirstNoteRef != 0) {
    bool itemsLeftOut = false;
    const std::vector<std::string> blocks = ShownNoteBlocks(person.individual, &itemsLeftOut);
    // Notes that held only the items of private marriages are no notes.
    if (!itemsLeftOut || HasPrintable(blocks)) {
      if (options_.PlainNotes()) {
        WritePlainNotes(blocks);
      } else {
        WriteTaggedNotes(blocks);
      }
    }
  }
  if (options_.ExternalNotes()) {
    // The notes file continues the entry's text directly: its lines begin with a blank.
    const std::string paragraph = TrimRight(ExternalNoteText(person.individual));
    if (!paragraph.empty()) {
      document_.StartNotes(NotesKind::kPlain, false);
      document_.NoteText(paragraph);
      document_.EndNotes();
    }
  }
}

// Turns the blocks into paragraphs. One or two blanks before a printable byte are kept, and three
// or more start a new paragraph. A run of other control bytes after printable text becomes one
// blank. The counts carry on across block bounds.
void EntryWriter::WritePlainNotes(const std::vector<std::string>& blocks) {
  document_.StartNotes(NotesKind::kPlain, true);
  std::string pendingNoteText;
  std::string word;
  int blanks = 0;
  int printable = 0;
  for (const std::string& block : blocks) {
    for (char c : block) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte > 32) {
        if (blanks == 1 || blanks == 2) {
          word.append(static_cast<size_t>(blanks), ' ');
        } else if (blanks >= 3) {
          // A long run of blanks ends a paragraph.
          document_.NoteText(pendingNoteText + word);
          document_.NoteParagraphBreak();
          pendingNoteText.clear();
          word.clear();
        }
        blanks = 0;
        word += c;
        ++printable;
      } else if (byte == 32) {
        ++blanks;
      } else {
        // For "ab", two NULs, "cd": the first NUL adds a blank and the second finds printable at
        // 0, giving "ab cd".
        if (printable > 0) word += ' ';
        printable = 0;
      }
    }
    pendingNoteText += word;
    word.clear();
  }
  // Trailing blanks are trimmed. When nothing is left, the notes are still started and ended, with
  // no text between.
  const std::string paragraph = TrimRight(pendingNoteText);
  if (!paragraph.empty()) document_.NoteText(paragraph);
  document_.EndNotes();
}

// Byte 1 ends an item. Of each pair of NULs, the first adds one blank and the second adds nothing,
// and bytes 2 to 31 are dropped. An item runs on across block bounds.
void EntryWriter::WriteTaggedNotes(const std::vector<std::string>& blocks) {
  document_.StartNotes(NotesKind::kTagged, options_.blankLineBetweenNotes);

  std::string item;
  bool nulPending = false;
  for (const std::string& text : blocks) {
    for (size_t i = 0; i < text.size(); ++i) {
      const auto byte = static_cast<unsigned char>(text[i]);
      if (byte == 0) {
        // Five NULs in a row: the rest of the block is empty.
        if (i + 4 < text.size() && text[i + 1] == 0 && text[i + 2] == 0 && text[i + 3] == 0 &&
            text[i + 4] == 0) {
          break;
        }
        if (nulPending) {
          nulPending = false;
        } else {
          if (!item.empty()) item += ' ';
          nulPending = true;
        }
      } else if (byte == 1) {
        if (!item.empty()) FinishNoteItem(item);
        item.clear();
      } else if (byte > 31) {
        item += text[i];
      }
    }
  }
  if (!item.empty()) FinishNoteItem(item);
  document_.EndNotes();
}

// Callers pass only non-empty items. An item is chosen when its kind of mark is enabled and any
// configured tag occurs anywhere in it. An empty tag list chooses no item.
void EntryWriter::FinishNoteItem(const std::string& item) {
  const bool marked = item[0] == '!';
  if (marked && !options_.tagsWithMark) return;
  if (!marked && !options_.tagsWithoutMark) return;
  const std::vector<std::string>& tags = options_.tags;
  const bool selected = std::any_of(tags.begin(), tags.end(), [&](const std::string& tag) {
    return item.find(tag) != std::string::npos;
  });
  if (!selected) return;

  std::string text = item;
  switch (options_.tagSetting.value_or(TagSettingOption::kLeaveAll)) {
    case TagSettingOption::kRemoveDescription: {
      // An item with no blank is kept whole.
      const size_t blank = text.find(' ');
      if (blank != std::string::npos) text.erase(0, blank + 1);
      break;
    }
    case TagSettingOption::kRemoveMark:
      if (text[0] == '!') text.erase(0, 1);
      break;
    case TagSettingOption::kLeaveAll:
      break;
  }
  document_.NoteItem(text, options_.returnAfterEachTag);
}

// The file name comes from IdText and is looked up in dir_. Both the folder and the file are
// resolved to canonical paths, and the file must sit directly in that folder.
std::string EntryWriter::ExternalNoteText(const IndividualRecord& person) const {
  const std::string name = IdText(person);
  // Only a plain file name of this folder: an ID text that names a path, or
  // a link that leads out of the folder, brings nothing into the book.
  if (name.empty() || name == "." || name == ".." ||
      name.find_first_of(std::string("/\\\0", 3)) != std::string::npos) {
    return {};
  }
  std::error_code ec;
  const fs::path path = dir_ / name;
  if (!fs::is_regular_file(path, ec)) return {};
  const fs::path folder = fs::canonical(dir_, ec);
  const fs::path target = fs::canonical(path, ec);
  if (ec || target.parent_path() != folder) return {};
  std::string text;
  // Each line gets a leading blank, so lines are joined by one blank and the text starts with one.
  for (const std::string& line : TextLines(ReadWholeFile(target, "notes file"))) {
    text += " " + line;
  }
  return text;
}

}  // namespace kindrex
