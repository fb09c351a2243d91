#include "host/NewPosition.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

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

// What the engine left out, one line each (a sheet within the engine's size has at most a few).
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
  for (const Item& item : dropped) {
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
                                       ? winplat::ReadFailureReason(winplat::FileKind::kSheet, error)
                                       : std::string(std::strerror(errno ? errno : EIO))));
  return false;
}

// Whether the sheet is the file at the name of the position's printable document: the same file, however the
// two paths spell it (".", "..", a link, another case on a file system that ignores case). Where nothing is
// at that name, writing it loses no sheet.
bool SheetIsPrintable(const std::string& sheet, const std::string& printable) {
  struct stat a, b;
  return ::stat(sheet.c_str(), &a) == 0 && ::stat(printable.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

}  // namespace

void SetBeforePlacingHookForTests(std::function<void()> hook) { g_beforePlacing = std::move(hook); }

std::string SheetAsTheEditorWritesIt(const std::string& rtf, std::vector<richedit::RtfDroppedItem>* dropped) {
  if (!richedit::LooksLikeRtf(rtf)) return std::string();
  return richedit::RewriteRtf(rtf, richedit::RichCharFormat(), richedit::kAlignLeft, richedit::RtfReadLimits(), nullptr,
                              dropped);
}

MadePosition MakeNewPosition(const std::string& position, const std::string& sheet, double version) {
  // Nothing is put at the name before the position is complete: what is found there now refuses the call,
  // what appears there meanwhile is neither replaced nor written through.
  std::string why = CannotCarryReason(position);
  if (why.empty() && !winplat::CanMakeNewHostFile(position))
    why = GetLastError() == ERROR_FILE_EXISTS
              ? "exists already; --new does not overwrite a position"
              : "cannot be made: " +
                    winplat::Cp1252ToUtf8(winplat::SystemErrorText(GetLastError(), winplat::kEnglish));
  if (!why.empty()) {
    Say(position, why);
    return MadePosition::kNone;
  }
  // The position's printable document is written beside it under its name, never over the sheet.
  const std::string printable = std::filesystem::path(position).replace_extension(".rtf").string();
  if (SheetIsPrintable(sheet, printable)) {
    Say(position, "not made: the sheet " + sheet + " is the position's printable document " + printable +
                      ", which calculating it writes anew; give the position another name or folder");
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
