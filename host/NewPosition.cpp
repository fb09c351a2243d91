#include "host/NewPosition.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>

#include "document/FormulaEvaluation.h"
#include "document/QuvoSubData.h"
#include "framework/DlgQuvoApp.h"
#include "framework/QuvoData.h"
#include "host/PositionFile.h"
#include "platform/qxdom/qxdom.h"
#include "platform/richedit/RtfWriter.h"
#include "platform/win/codepage.h"
#include "platform/win/errhandlingapi.h"
#include "platform/win/winplat_files.h"

namespace {

static_assert(winplat::LimitOf(winplat::FileKind::kSheet).maxBytes == richedit::RtfReadLimits{}.maxBytes,
              "a sheet is read whole as far as the engine reads it");

std::function<void()> g_beforePlacing;

// What the engine left out: the items (pictures, objects, table entries, binary data) one line each (a sheet
// within the engine's size has at most a few), then what it kept as text or left out of the rest, each kind
// once with its count, in one line.
void SayDropped(const std::string& sheet, const std::vector<richedit::RtfDroppedItem>& dropped) {
  using Item = richedit::RtfDroppedItem;
  const richedit::RtfReadLimits limits;
  const std::string objectLimit = std::to_string(limits.maxObject >> 20) + " MB";
  const std::string tableLimit = std::to_string(limits.maxTableEntries);
  // A table's entries: the entry's name, the table's, and what becomes of text that names one left out.
  struct Table {
    Item::Kind kind;
    const char* entry;
    const char* entries;
    const char* table;
    const char* meaning;
  };
  static constexpr Table kTables[] = {
      {Item::kFonts, "font", "fonts", "font table", "text in a font left out is in the font around it"},
      {Item::kColors, "colour", "colours", "colour table", "text in a colour left out has the automatic colour"},
      {Item::kStyles, "style", "styles", "style sheet", "a paragraph in a style left out is no heading"},
      {Item::kLists, "list", "lists", "list table", "a paragraph in a list left out has no numbering"},
      {Item::kListOverrides, "list override", "list overrides", "list override table",
       "a paragraph in a list override left out has no numbering"},
  };
  const auto binary = [](size_t at, long long claimed) {
    return "its \"\\bin\" at byte " + std::to_string(at) + " claims " + std::to_string(claimed) +
           " bytes, more than its group holds";
  };
  std::vector<Item> counted;
  for (const Item& item : dropped) {
    if (item.kind >= Item::kFirstCounted) {
      counted.push_back(item);
      continue;
    }
    const std::string at = " at byte " + std::to_string(item.offset);
    if (item.kind == Item::kCharacters) {
      const bool one = item.entries == 1;
      Say(sheet, std::to_string(item.entries) + (one ? " character is" : " characters are") + " left out as \"?\": " +
                     (one ? "its bytes" + at : "their bytes (the first" + at + ")") +
                     " are no character of the code page they are read in");
      continue;
    }
    if (item.kind == Item::kBinary) {
      Say(sheet, "the data of \"\\bin\"" + at + " is left out: it claims " + std::to_string(item.claimed) +
                     " bytes, more than its group holds, and what follows the word is read as the sheet's text");
      continue;
    }
    const Table* table = nullptr;
    for (const Table& t : kTables)
      if (t.kind == item.kind) table = &t;
    if (table) {
      Say(sheet, std::to_string(item.entries) + " " + (item.entries == 1 ? table->entry : table->entries) +
                     " of the " + table->table + at + (item.entries == 1 ? " is" : " are") +
                     " left out: it holds more than the " + tableLimit + " " + table->entries +
                     " the engine keeps, and " + table->meaning);
      continue;
    }
    Say(sheet, std::string(item.kind == Item::kPicture ? "a picture" : "an object") + at + " is left out: " +
                   (item.binary != static_cast<size_t>(-1) ? binary(item.binary, item.claimed)
                    : item.closed ? "it is larger than the " + objectLimit + " the engine keeps of a picture or object"
                                  : "its group does not close before the sheet ends"));
  }
  if (!counted.empty()) Say(sheet, richedit::DescribeLosses(counted, winplat::kEnglish));
}

// The sheet's bytes, read once after its size is checked; false with the message said.
bool ReadSheet(const std::string& sheet, std::string& bytes) {
  // Only a file is read: a named pipe would wait for a writer.
  struct stat st;
  if (::stat(sheet.c_str(), &st) != 0) {
    Say(sheet, std::string("cannot be read: ") + std::strerror(errno));
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    Say(sheet, "cannot be read: not a file");
    return false;
  }
  if (winplat::ReadWholeHostFile(sheet, winplat::FileKind::kSheet, bytes)) return true;
  const DWORD error = GetLastError();
  Say(sheet, "cannot be read: " + (error == ERROR_FILE_TOO_LARGE || error == ERROR_INVALID_DATA
                                       ? winplat::ReadFailureReason(winplat::FileKind::kSheet, error, winplat::kEnglish)
                                       : std::string(std::strerror(errno ? errno : EIO))));
  return false;
}

// Whether the sheet is the file at the name of an output (a printable document, a PDF, a DOCX): the same file,
// however the two paths spell it (".", "..", a link, another case on a file system that ignores case). Where
// nothing is at that name, writing it loses no sheet.
bool SheetIsOutput(const std::string& sheet, const std::string& output) {
  struct stat a, b;
  return ::stat(sheet.c_str(), &a) == 0 && ::stat(output.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

// Why the new position is not made from the sheet that is its own printable document.
std::string SheetIsOwnPrintable(const std::string& sheet, const std::string& printable) {
  return "not made: the sheet " + sheet + " is the position's printable document " + printable +
         ", which calculating it writes anew; give the position another name or folder";
}

}  // namespace

void SetBeforePlacingHookForTests(std::function<void()> hook) { g_beforePlacing = std::move(hook); }

bool SheetIsWrittenByTheCall(const HostOptions& options) {
  const std::string& sheet = options.newFrom;
  struct Output {
    const char* extension;
    const char* what;
    bool written;  // by this call, for a position other than the new one
  };
  // The printable document first: the new position's is refused also where this call writes none, as a later
  // --output would.
  const Output outputs[] = {{".rtf", "printable document", options.output || options.silent},
                            {".pdf", "PDF", options.pdf},
                            {".docx", "DOCX", options.docx}};
  std::vector<std::string> positions = {options.newPosition};
  positions.insert(positions.end(), options.files.begin(), options.files.end());
  for (size_t i = 0; i < positions.size(); ++i) {
    for (size_t k = 0; k < std::size(outputs); ++k) {
      const Output& output = outputs[k];
      if (!output.written && !(i == 0 && k == 0)) continue;
      const std::string file = std::filesystem::path(positions[i]).replace_extension(output.extension).string();
      if (!SheetIsOutput(sheet, file)) continue;
      const std::string is = "not made: the sheet " + sheet + " is the ";
      if (i == 0 && k == 0)
        Say(options.newPosition, SheetIsOwnPrintable(sheet, file));
      else if (i == 0)
        Say(options.newPosition, is + "position's " + output.what + " " + file +
                                     ", which this call writes; give the position another name or folder");
      else
        Say(options.newPosition, is + output.what + " " + file + " of the position " + positions[i] +
                                     ", which this call writes; give the sheet another name or folder, or calculate "
                                     "that position in another call");
      return true;
    }
  }
  return false;
}

std::string SheetAsTheEditorWritesIt(const std::string& rtf, std::vector<richedit::RtfDroppedItem>* dropped) {
  if (!richedit::LooksLikeRtf(rtf)) return std::string();
  return richedit::RewriteRtf(rtf, richedit::RichCharFormat(), richedit::kAlignLeft, richedit::RtfReadLimits(), nullptr,
                              dropped);
}

MadePosition MakeNewPosition(const std::string& position, const std::string& sheet, double version) {
  // Nothing is put at the name before the position is complete: what is found there now refuses the call,
  // what appears there meanwhile is neither replaced nor written through.
  const std::string why = CannotMakeReason(position);
  if (!why.empty()) {
    Say(position, why);
    return MadePosition::kNone;
  }
  // The position's printable document is written beside it under its name, never over the sheet.
  const std::string printable = std::filesystem::path(position).replace_extension(".rtf").string();
  if (SheetIsOutput(sheet, printable)) {
    Say(position, SheetIsOwnPrintable(sheet, printable));
    return MadePosition::kNone;
  }
  std::vector<richedit::RtfDroppedItem> dropped;
  std::string rtf;
  {
    std::string bytes;
    if (!ReadSheet(sheet, bytes)) return MadePosition::kNone;
    rtf = SheetAsTheEditorWritesIt(bytes, &dropped);
    if (rtf.empty()) {  // ReadSheet has refused a sheet over the engine's size
      Say(sheet, "is no RTF document (it does not begin with {\\rtf)");
      return MadePosition::kNone;
    }
  }
  SayDropped(sheet, dropped);

  ModuleLoad();
  std::string file;
  {
    HQXDOC doc = QXDOM_CreateDoc("");
    CQuvoData data;
    data.m_hDoc = doc;
    data.m_strProgName = "Quvo";
    data.m_dVersion = version;
    data.m_subData.m_rtfText.AppendCopy(rtf.c_str(), static_cast<int>(rtf.size()));
    rtf = std::string();
    data.m_subData.m_bIsEmpty = FALSE;
    if (!HoldsFormula(data.m_subData.m_rtfText, kFormulaColor))
      Say(sheet, "warning: holds no formula (no run of the formula colour RGB(7,13,255) reads as name = "
                 "expression): the new position calculates nothing");
    data.WriteDoc(doc);
    QXDOM_GetDocBytes(doc, file);
    QXDOM_CloseDoc(doc);
  }
  ModuleUnload();
  if (g_beforePlacing) g_beforePlacing();
  if (file.empty() || !winplat::MakeNewHostFile(position, file)) {
    Say(position, !file.empty() && GetLastError() == ERROR_FILE_EXISTS
                      ? "was taken by another file while the sheet was read; --new does not overwrite a position"
                      : "could not be written");
    return MadePosition::kNone;
  }
  return dropped.empty() ? MadePosition::kMade : MadePosition::kMadeWithLosses;
}
