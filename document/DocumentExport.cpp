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
#include "platform/win/winplat_memory.h"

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
void SetText(CRtfChunkBuffer& buffer, std::string_view text) {
  buffer.Clear();
  char* block = buffer.AppendNew(static_cast<int>(text.size() + 1));
  std::memcpy(block, text.data(), text.size());
  block[text.size()] = '\0';
}

// Block i without the zero bytes that end it.
std::string_view BlockText(const CRtfChunkBuffer& buffer, int i) {
  std::string_view block(buffer.GetBlock(i), static_cast<size_t>(buffer.GetBlockSize(i)));
  while (!block.empty() && block.back() == '\0') block.remove_suffix(1);
  return block;
}

// The blocks one after the other, each without the zero bytes that end it.
void JoinBlocks(const CRtfChunkBuffer& buffer, std::string& text) {
  size_t total = 0;
  for (int i = 0; i < buffer.GetBlockCount(); ++i) total += static_cast<size_t>(buffer.GetBlockSize(i));
  text.clear();
  winplat::ReserveLarge(text, total);
  for (int i = 0; i < buffer.GetBlockCount(); ++i)
    text.append(BlockText(buffer, i));
}

// The body as the steps change it: read where it is (the buffer's one block at first), and a step that changes
// it writes into the one of two kept buffers that the text does not stand in, so that a step copies only when it
// changes something and the room is reused.
class Body {
 public:
  explicit Body(const CRtfChunkBuffer& buffer) {
    if (buffer.GetBlockCount() == 1) {
      m_text = BlockText(buffer, 0);
    } else {
      JoinBlocks(buffer, m_room[0]);
      Took(0);
    }
  }
  Body(const Body&) = delete;
  Body& operator=(const Body&) = delete;

  std::string_view Text() const { return m_text; }
  // The emptied buffer for the changed text, and the step's result taken from it.
  std::string& Spare() {
    std::string& room = m_room[SpareIndex()];
    room.clear();
    return room;
  }
  void TakeSpare() { Took(SpareIndex()); }
  // Whether the text stands in a buffer of its own, where it may be changed in place.
  bool Owned() const { return m_current >= 0; }
  // The text's bytes for a change in place (Owned), and its new size, no larger than before.
  char* Bytes() {
    std::string& room = m_room[m_current];
    return room.data() + (m_text.data() - room.data());
  }
  void Resize(size_t size) { m_text = m_text.substr(0, size); }
  // Drops bytes in front without a copy.
  void RemovePrefix(size_t n) { m_text.remove_prefix(n); }
  // Removes the byte at pos.
  void Erase(size_t pos) {
    const size_t size = m_text.size();
    if (pos + 1 < size && Owned()) {
      std::memmove(Bytes() + pos, Bytes() + pos + 1, size - pos - 1);
    } else if (pos + 1 < size) {
      std::string& out = Spare();
      winplat::ReserveLarge(out, size);
      out.append(m_text.substr(0, pos));
      out.append(m_text.substr(pos + 1));
      TakeSpare();
      return;
    }
    Resize(size - 1);
  }

 private:
  int SpareIndex() const { return m_current == 0 ? 1 : 0; }
  void Took(int index) {
    m_current = index;
    m_text = m_room[index];
  }

  std::string_view m_text;
  std::string m_room[2];
  int m_current = -1;  // the buffer the text stands in; -1: it is read where it was given
};

// The first occurrence of what at or behind from; kNpos when there is none. The words searched for are short
// and begin with bytes that RTF holds often: each place of the first byte is looked at, the rest compared here.
size_t Find(std::string_view text, std::string_view what, size_t from = 0) {
  if (from > text.size() || what.size() > text.size() - from) return kNpos;
  if (what.empty()) return from;
  const char* const begin = text.data();
  const char* const last = begin + (text.size() - what.size());  // the last place a match can begin
  const char* const rest = what.data() + 1;
  const size_t restSize = what.size() - 1;
  for (const char* p = begin + from; p <= last; ++p) {
    p = static_cast<const char*>(std::memchr(p, what[0], static_cast<size_t>(last - p) + 1));
    if (!p) return kNpos;
    size_t k = 0;
    while (k < restSize && p[1 + k] == rest[k]) ++k;
    if (k == restSize) return static_cast<size_t>(p - begin);
  }
  return kNpos;
}

void ReplaceAll(Body& body, std::string_view what, std::string_view with) {
  const std::string_view text = body.Text();
  size_t pos = what.empty() ? kNpos : Find(text, what);
  if (pos == kNpos) return;
  if (with.size() <= what.size() && body.Owned()) {
    // In place: the text does not grow, so what is written stays in front of what is still searched.
    char* bytes = body.Bytes();
    size_t to = pos;
    size_t from = pos;
    for (; pos != kNpos; pos = Find(text, what, from)) {
      std::memmove(bytes + to, bytes + from, pos - from);
      to += pos - from;
      std::memcpy(bytes + to, with.data(), with.size());
      to += with.size();
      from = pos + what.size();
    }
    std::memmove(bytes + to, bytes + from, text.size() - from);
    body.Resize(to + text.size() - from);
    return;
  }
  std::string& out = body.Spare();
  winplat::ReserveLarge(out, text.size());
  size_t from = 0;
  for (; pos != kNpos; pos = Find(text, what, from)) {
    out.append(text.substr(from, pos - from));
    out.append(with);
    from = pos + what.size();
  }
  out.append(text.substr(from));
  body.TakeSpare();
}

// The editor's markers as RTF.
void ConvertMarkers(Body& body) {
  const size_t generator = Find(body.Text(), "{\\*\\generator Msftedit");
  if (generator != kNpos) body.RemovePrefix(generator);
  ReplaceAll(body, "\\viewkind4", "\\viewkind1");
  const CString pageBreak = VANQ_Translate("Orvan Eingabe", "tragon_i_Quvo", "RichEditCtrl", "[Seitenumbruch]");
  ReplaceAll(body, View(pageBreak), "\\page ");
  ReplaceAll(body, "\\ulwave ", "");
  ReplaceAll(body, "\\ulwave", "");
  ReplaceAll(body, "/*", "\\v ");
  ReplaceAll(body, "*/", "\\v0 ");
  ReplaceAll(body, "\\trowd", "\\trowd\\trkeep");
  const size_t last = body.Text().rfind('}');
  if (last != kNpos) body.Erase(last);
}

template <class Table>
struct TableKind {
  const char* keyword;
  std::vector<const char*> words;
  std::string rtfx::HeaderTables::*member;
};

// RenumberControlWords on the body.
void RenumberWords(Body& body, const CArray<int, int>& oldNumbers, const CArray<int, int>& newNumbers, LPCTSTR word,
                   int skipStart, int skipEnd) {
  const std::string_view w = word ? std::string_view(word) : std::string_view();
  if (w.empty()) return;
  std::array<int, kMaxTableNumber + 1> map;
  map.fill(-1);
  const INT_PTR count = std::min(oldNumbers.GetSize(), newNumbers.GetSize());
  for (INT_PTR i = 0; i < count; ++i)
    if (oldNumbers[i] >= 0 && oldNumbers[i] <= kMaxTableNumber && newNumbers[i] >= 0)
      map[static_cast<size_t>(oldNumbers[i])] = newNumbers[i];
  const bool skip = skipStart != -1 && skipEnd != -1;

  const std::string_view text = body.Text();
  std::string* out = nullptr;  // the changed text, once a number changes
  size_t from = 0;
  for (size_t pos = Find(text, w); pos != kNpos; pos = Find(text, w, pos + w.size())) {
    if (skip && pos >= static_cast<size_t>(skipStart) && pos <= static_cast<size_t>(skipEnd)) continue;
    if (w[0] == '\\' && IsEscaped(text, pos)) continue;
    const size_t digits = pos + w.size();
    size_t behind = digits;
    while (behind < text.size() && IsDigit(text[behind])) ++behind;
    if (behind == digits || behind - digits > 3) continue;
    const std::string_view written = text.substr(digits, behind - digits);
    int number = 0;
    for (const char digit : written) number = number * 10 + (digit - '0');
    if (map[static_cast<size_t>(number)] < 0) continue;
    const std::string renumbered = std::to_string(map[static_cast<size_t>(number)]);
    if (renumbered == written) continue;  // the text stays as it is
    if (!out) {
      out = &body.Spare();
      winplat::ReserveLarge(*out, text.size() + 64);
    }
    out->append(text.substr(from, digits - from));
    *out += renumbered;
    from = behind;
  }
  if (!out) return;  // nothing renumbered
  out->append(text.substr(from));
  body.TakeSpare();
}

// Merges the text's table of one kind into the template's and renumbers the body to it.
template <class Table>
void MergeKind(Body& body, const TableKind<Table>& kind, rtfx::HeaderTables& tables) {
  Table own;
  int start = -1;
  int end = -1;
  own.Read(body.Text(), kind.keyword, start, end);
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
  for (const char* word : kind.words) RenumberWords(body, oldNumbers, newNumbers, word, start, end);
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
bool MergeTables(const char* templatePath, Body& body, rtfx::HeaderTables* merged) {
  rtfx::HeaderTables tables;
  const bool read = rtfx::ReadTemplateTables(templatePath ? templatePath : "", tables);
  if (read) {
    MergeKind(body, TableKind<CRtfColorTable>{"\\colortbl", {"\\cf", "\\cb"}, &rtfx::HeaderTables::colors}, tables);
    MergeKind(body, TableKind<CRtfFontTable>{"\\fonttbl", {"\\f"}, &rtfx::HeaderTables::fonts}, tables);
    MergeKind(body, TableKind<CRtfStyleTable>{"\\stylesheet", {"\\s"}, &rtfx::HeaderTables::styles}, tables);
  } else {
    tables = rtfx::HeaderTables();
    OwnTables(body.Text(), tables);
  }
  if (merged) *merged = std::move(tables);
  ConvertMarkers(body);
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
  Body body(buffer);
  RenumberWords(body, oldNumbers, newNumbers, word, skipStart, skipEnd);
  SetText(buffer, std::string(body.Text()));  // the text may stand in the block that SetText frees
}

BOOL MergeTemplateTables(LPCTSTR templatePath, CRtfChunkBuffer& buffer, rtfx::HeaderTables* merged) {
  Body body(buffer);
  const bool read = MergeTables(templatePath, body, merged);
  SetText(buffer, std::string(body.Text()));  // the text may stand in the block that SetText frees
  return read ? TRUE : FALSE;
}

BOOL ExportDocumentRtf(LPCTSTR positionPath, int startPage, LPCTSTR version, const CRtfChunkBuffer& buffer,
                       winplat::UnreadFile* templateNotRead) {
  if (templateNotRead) *templateNotRead = winplat::UnreadFile();
  const CString output = GetDocumentOutputPath(positionPath);
  if (output.IsEmpty()) return FALSE;

  Body body(buffer);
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
  if (!rtfx::AppendRtf(body.Text())) return FALSE;
  return RTFX_Finish(0);
}
