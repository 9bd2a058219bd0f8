// The notes of a person entry: the database notes as running prose or as
// selected tagged items, and the person's own notes file.
#include <filesystem>

#include "common/files.h"
#include "common/text.h"
#include "generator/book_run.h"

namespace kindrex {
namespace fs = std::filesystem;

void BookRun::WriteNotes(Rin rin) {
  const long notes = settings_.Number("Notes=");
  const bool plain = settings_.Number("TagSetting=") == 9 &&
                     settings_.Number("BlankLineBetweenNotes=") == 0 &&
                     settings_.Number("ReturnAfterEachTAG=") == 0;
  if (notes == 4 || notes == 5) {
    if (plain) {
      WritePlainNotes(rin);
    } else {
      WriteTaggedNotes(rin);
    }
  }
  if (notes == 4 || notes == 6) {
    ReadExternalNotes(rin);
    // The notes file continues the entry's text directly: its lines begin with a blank.
    const std::string paragraph = TrimRight(externalNoteText_);
    externalNoteText_.clear();
    if (!paragraph.empty()) {
      document_->StartNotes(NotesKind::kPlain, false);
      document_->NoteText(paragraph);
      document_->EndNotes();
    }
  }
}

void BookRun::WritePlainNotes(Rin rin) {
  const IndividualRecord person = database_.ReadIndividual(rin);
  if (person.FirstNoteRef == 0) return;
  document_->StartNotes(NotesKind::kPlain, true);
  std::string word;
  int blanks = 0;
  int printable = 0;
  for (const NoteRecord& block : database_.NoteBlocks(person)) {
    for (char c : block.Text) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte > 32) {
        if (blanks == 1 || blanks == 2) {
          word.append(static_cast<size_t>(blanks), ' ');
        } else if (blanks >= 3) {
          // A long run of blanks ends a paragraph.
          document_->NoteText(pendingNoteText_ + word);
          document_->NoteParagraphBreak();
          pendingNoteText_.clear();
          word.clear();
        }
        blanks = 0;
        word += c;
        ++printable;
      } else if (byte == 32) {
        ++blanks;
      } else {
        if (printable > 0) word += ' ';
        printable = 0;
      }
    }
    pendingNoteText_ += word;
    word.clear();
  }
  const std::string paragraph = TrimRight(pendingNoteText_);
  pendingNoteText_.clear();
  if (!paragraph.empty()) document_->NoteText(paragraph);
  document_->EndNotes();
}

void BookRun::WriteTaggedNotes(Rin rin) {
  const IndividualRecord person = database_.ReadIndividual(rin);
  if (person.FirstNoteRef == 0) return;
  const bool blankLines = settings_.Number("BlankLineBetweenNotes=") != 0;
  document_->StartNotes(NotesKind::kTagged, blankLines);

  std::vector<std::string> tags;
  const std::string tagText = settings_.Get("TAGS=");
  if (!tagText.empty()) {
    size_t start = 0;
    for (size_t comma; (comma = tagText.find(',', start)) != std::string::npos; start = comma + 1) {
      tags.push_back(tagText.substr(start, comma - start));
    }
    tags.push_back(tagText.substr(start));
  }

  std::string item;
  bool nulPending = false;
  for (const NoteRecord& block : database_.NoteBlocks(person)) {
    const auto& text = block.Text;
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
        if (!item.empty()) FinishNoteItem(item, tags);
        item.clear();
      } else if (byte > 31) {
        item += text[i];
      }
    }
  }
  if (!item.empty()) FinishNoteItem(item, tags);
  document_->EndNotes();
}

void BookRun::FinishNoteItem(const std::string& item, const std::vector<std::string>& tags) {
  const bool marked = item[0] == '!';
  if (marked && settings_.Number("TAGwith!=") == 0) return;
  if (!marked && settings_.Number("TAGwithout!=") == 0) return;
  const bool selected = std::any_of(tags.begin(), tags.end(), [&](const std::string& tag) {
    return item.find(tag) != std::string::npos;
  });
  if (!selected) return;

  std::string text = item;
  switch (settings_.Number("TagSetting=")) {
    case 7: {
      const size_t blank = text.find(' ');
      if (blank != std::string::npos) text.erase(0, blank + 1);
      break;
    }
    case 8:
      if (text[0] == '!') text.erase(0, 1);
      break;
    default:
      break;
  }
  document_->NoteItem(text, settings_.Number("ReturnAfterEachTAG=") != 0);
}

void BookRun::ReadExternalNotes(Rin rin) {
  const std::string name = IdText(database_.ReadIndividual(rin));
  // Only a plain file name of this folder: an ID text that names a path, or
  // a link that leads out of the folder, brings nothing into the book.
  if (name.empty() || name == "." || name == ".." ||
      name.find_first_of(std::string("/\\\0", 3)) != std::string::npos) {
    return;
  }
  std::error_code ec;
  const fs::path path = dir_ / name;
  if (!fs::is_regular_file(path, ec)) return;
  const fs::path folder = fs::canonical(dir_, ec);
  const fs::path target = fs::canonical(path, ec);
  if (ec || target.parent_path() != folder) return;
  for (const std::string& line : TextLines(ReadWholeFile(target, "notes file"))) {
    externalNoteText_ += " " + line;
  }
}

}  // namespace kindrex
