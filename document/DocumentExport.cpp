#include "document/DocumentExport.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "document/RtfTables.h"
#include "document/detail/RtfText.h"
#include "platform/vanq/vanq.h"

using rtfengine::IsDigit;
using rtfengine::IsEscaped;
using rtfengine::View;

namespace {

constexpr size_t kNpos = std::string::npos;

// At most four bytes of RTF per character keep the options within their capacity.
constexpr size_t kMaxVersionLength = 200;

// Table numbers have at most three digits.
constexpr int kMaxTableNumber = 999;

// The buffer holds the text and a zero byte as one block.
void SetText(CRtfChunkBuffer& buffer, const std::string& text) {
  buffer.Clear();
  char* block = buffer.AppendNew(static_cast<int>(text.size() + 1));
  std::memcpy(block, text.data(), text.size());
  block[text.size()] = '\0';
}

// The blocks one after the other, each without the zero bytes that end it.
std::string JoinedText(const CRtfChunkBuffer& buffer) {
  size_t total = 0;
  for (int i = 0; i < buffer.GetBlockCount(); ++i) total += static_cast<size_t>(buffer.GetBlockSize(i));
  std::string text;
  text.reserve(total);
  for (int i = 0; i < buffer.GetBlockCount(); ++i) {
    std::string_view block(buffer.GetBlock(i), static_cast<size_t>(buffer.GetBlockSize(i)));
    while (!block.empty() && block.back() == '\0') block.remove_suffix(1);
    text.append(block);
  }
  return text;
}

void ReplaceAll(std::string& text, std::string_view what, std::string_view with) {
  if (what.empty() || text.find(what) == kNpos) return;
  std::string out;
  out.reserve(text.size());
  size_t from = 0;
  for (size_t pos = text.find(what); pos != kNpos; pos = text.find(what, from)) {
    out.append(text, from, pos - from);
    out.append(with);
    from = pos + what.size();
  }
  out.append(text, from, kNpos);
  text.swap(out);
}

// The editor's markers as RTF.
void ConvertMarkers(std::string& text) {
  const size_t generator = text.find("{\\*\\generator Msftedit");
  if (generator != kNpos) text.erase(0, generator);
  ReplaceAll(text, "\\viewkind4", "\\viewkind1");
  const CString pageBreak = VANQ_Translate("Orvan Eingabe", "tragon_i_Quvo", "RichEditCtrl", "[Seitenumbruch]");
  ReplaceAll(text, View(pageBreak), "\\page ");
  ReplaceAll(text, "\\ulwave ", "");
  ReplaceAll(text, "\\ulwave", "");
  ReplaceAll(text, "/*", "\\v ");
  ReplaceAll(text, "*/", "\\v0 ");
  ReplaceAll(text, "\\trowd", "\\trowd\\trkeep");
  const size_t last = text.rfind('}');
  if (last != kNpos) text.erase(last, 1);
}

template <class Table>
struct TableKind {
  const char* keyword;
  std::vector<const char*> words;
  std::string rtfx::HeaderTables::*member;
};

// RenumberControlWords on a text.
void RenumberWords(std::string& text, const CArray<int, int>& oldNumbers, const CArray<int, int>& newNumbers,
                   LPCTSTR word, int skipStart, int skipEnd) {
  const std::string_view w = word ? std::string_view(word) : std::string_view();
  if (w.empty()) return;
  std::array<int, kMaxTableNumber + 1> map;
  map.fill(-1);
  const INT_PTR count = std::min(oldNumbers.GetSize(), newNumbers.GetSize());
  for (INT_PTR i = 0; i < count; ++i)
    if (oldNumbers[i] >= 0 && oldNumbers[i] <= kMaxTableNumber && newNumbers[i] >= 0)
      map[static_cast<size_t>(oldNumbers[i])] = newNumbers[i];
  const bool skip = skipStart != -1 && skipEnd != -1;

  std::string out;
  size_t from = 0;
  for (size_t pos = text.find(w); pos != kNpos; pos = text.find(w, pos + w.size())) {
    if (skip && pos >= static_cast<size_t>(skipStart) && pos <= static_cast<size_t>(skipEnd)) continue;
    if (w[0] == '\\' && IsEscaped(text, pos)) continue;
    const size_t digits = pos + w.size();
    size_t behind = digits;
    while (behind < text.size() && IsDigit(text[behind])) ++behind;
    if (behind == digits || behind - digits > 3) continue;
    const std::string_view written(text.data() + digits, behind - digits);
    const int number = std::stoi(std::string(written));
    if (map[static_cast<size_t>(number)] < 0) continue;
    const std::string renumbered = std::to_string(map[static_cast<size_t>(number)]);
    if (renumbered == written) continue;  // the text stays as it is
    if (out.empty()) out.reserve(text.size() + 64);
    out.append(text, from, digits - from);
    out += renumbered;
    from = behind;
  }
  if (from == 0) return;  // nothing renumbered
  out.append(text, from, kNpos);
  text.swap(out);
}

// Merges the text's table of one kind into the template's and renumbers the body to it.
template <class Table>
void MergeKind(std::string& text, const TableKind<Table>& kind, rtfx::HeaderTables& tables) {
  Table own;
  int start = -1;
  int end = -1;
  own.Read(text, kind.keyword, start, end);
  if (start < 0) return;

  Table tmpl;
  int tmplStart = -1;
  int tmplEnd = -1;
  const std::string& tmplText = tables.*kind.member;
  tmpl.Read(tmplText, kind.keyword, tmplStart, tmplEnd);

  CArray<int, int> oldNumbers;
  CArray<int, int> newNumbers;
  for (int i = 0; i < own.GetSize(); ++i) {
    CString key = own.GetKey(i);
    key.Remove('_');
    int index = tmpl.Lookup(key);
    if (index < 0) {
      const int number = tmpl.GetNextFreeNumber();
      index = tmpl.AddEntry(own.GetNumber(i), own.GetText(i), key);
      tmpl.RenumberEntry(index, number);
    }
    oldNumbers.Add(own.GetNumber(i));
    newNumbers.Add(tmpl.GetNumber(index));
  }
  for (const char* word : kind.words) RenumberWords(text, oldNumbers, newNumbers, word, start, end);
  tables.*kind.member = tmpl.WriteTable().str();
}

// The text's own tables, as it carries them.
void OwnTables(std::string_view text, rtfx::HeaderTables& tables) {
  int start = -1;
  int end = -1;
  CRtfColorTable colors;
  colors.Read(text, "\\colortbl", start, end);
  if (start >= 0) tables.colors = colors.WriteTable().str();
  CRtfFontTable fonts;
  fonts.Read(text, "\\fonttbl", start, end);
  if (start >= 0) tables.fonts = fonts.WriteTable().str();
  CRtfStyleTable styles;
  styles.Read(text, "\\stylesheet", start, end);
  if (start >= 0) tables.styles = styles.WriteTable().str();
}

// MergeTemplateTables on a text.
bool MergeTables(const char* templatePath, std::string& text, rtfx::HeaderTables* merged) {
  rtfx::HeaderTables tables;
  const bool read = rtfx::ReadTemplateTables(templatePath ? templatePath : "", tables);
  if (read) {
    MergeKind(text, TableKind<CRtfColorTable>{"\\colortbl", {"\\cf", "\\cb"}, &rtfx::HeaderTables::colors}, tables);
    MergeKind(text, TableKind<CRtfFontTable>{"\\fonttbl", {"\\f"}, &rtfx::HeaderTables::fonts}, tables);
    MergeKind(text, TableKind<CRtfStyleTable>{"\\stylesheet", {"\\s"}, &rtfx::HeaderTables::styles}, tables);
  } else {
    tables = rtfx::HeaderTables();
    OwnTables(text, tables);
  }
  if (merged) *merged = std::move(tables);
  ConvertMarkers(text);
  return read;
}

}  // namespace

CString GetDocumentOutputPath(LPCTSTR positionPath) {
  const std::string_view path = positionPath ? std::string_view(positionPath) : std::string_view();
  const size_t nameStart = path.find_last_of("\\/") == kNpos ? 0 : path.find_last_of("\\/") + 1;
  const size_t dot = path.rfind('.');
  if (dot == kNpos || dot <= nameStart) return CString();
  std::string out(path.substr(0, dot));
  out += ".rtf";
  return CString(std::string_view(out));
}

void RenumberControlWords(CRtfChunkBuffer& buffer, const CArray<int, int>& oldNumbers,
                          const CArray<int, int>& newNumbers, LPCTSTR word, int skipStart, int skipEnd) {
  std::string text = JoinedText(buffer);
  RenumberWords(text, oldNumbers, newNumbers, word, skipStart, skipEnd);
  SetText(buffer, text);
}

BOOL MergeTemplateTables(LPCTSTR templatePath, CRtfChunkBuffer& buffer, rtfx::HeaderTables* merged) {
  std::string text = JoinedText(buffer);
  const bool read = MergeTables(templatePath, text, merged);
  SetText(buffer, text);
  return read ? TRUE : FALSE;
}

BOOL ExportDocumentRtf(LPCTSTR positionPath, int startPage, LPCTSTR version, const CRtfChunkBuffer& buffer,
                       winplat::UnreadFile* templateNotRead) {
  if (templateNotRead) *templateNotRead = winplat::UnreadFile();
  const CString output = GetDocumentOutputPath(positionPath);
  if (output.IsEmpty()) return FALSE;

  std::string body = JoinedText(buffer);
  rtfx::HeaderTables tables;
  MergeTables(rtfx::TemplatePath().c_str(), body, &tables);

  // The options: NUL-separated texts ending with an empty one.
  std::string options = "nologo";
  options += '\0';
  options += "Name=QX-\\i Q\\i0 uvo";
  options += '\0';
  options += "Titel=Quvo";
  options += '\0';
  options += "Version=V ";
  // A version text longer than the options can hold is cut before it is made RTF.
  std::string_view versionText = version ? std::string_view(version) : std::string_view();
  if (versionText.size() > kMaxVersionLength) versionText = versionText.substr(0, kMaxVersionLength);
  options += rtfx::EscapePlainText(versionText);
  options += '\0';
  options += '\0';

  if (!RTFX_BeginExport() || !rtfx::SetBodyTables(tables) || !RTFX_SetOutputFile(output)) return FALSE;
  if (!RTFX_StartDocument("", 0, 1, startPage, options.data(), static_cast<int>(options.size()))) return FALSE;
  if (templateNotRead) *templateNotRead = rtfx::LastTemplateNotRead();
  if (!RTFX_AppendRtf(body.c_str())) return FALSE;
  return RTFX_Finish(0);
}
