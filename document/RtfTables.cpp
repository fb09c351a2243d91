/*
 * Reads the colour table, font table and stylesheet of a document's RTF into a map of entry texts,
 * keys and numbers, and writes them back. Read finds the keyword and then calls the table's own
 * ReadEntry once per entry, naming each entry with GetEntryNumber and GetEntryKey. AddEntry stores
 * it under a key made unique with trailing underscores. NextOf keeps one cached search per
 * character, so repeated scans over the same text cost one find each. Font and style entries are
 * renumbered by rewriting the digits in their text; colour entries are renumbered only in the
 * stored number.
 */
#include "document/RtfTables.h"

#include <cstring>
#include <set>

#include "document/RtfScan.h"
#include "document/detail/RtfText.h"

using rtfengine::IsDigit;
using rtfengine::IsEscaped;
using rtfengine::ReadDigits;
using rtfengine::View;

namespace {

// The number behind the first unescaped occurrence of the control word that digits follow; -1 when none.
int FirstNumberBehind(std::string_view s, std::string_view word) {
  // Matches whose digits start at the end of the text, are not digits, or whose word is escaped
  // are skipped, so "\fs20" yields nothing for "\f".
  for (size_t pos = s.find(word); pos != std::string_view::npos; pos = s.find(word, pos + 1)) {
    size_t digits = pos + word.size();
    if (digits < s.size() && IsDigit(s[digits]) && !IsEscaped(s, pos)) return ReadDigits(s, digits);
  }
  return -1;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// CRtfTableMap

void CRtfTableMap::RemoveAll() {
  m_texts.RemoveAll();
  m_keys.RemoveAll();
  m_numbers.RemoveAll();
  m_keyIndex.RemoveAll();
  m_underscores.clear();
  // Resets the three NextOf caches so that a later text at a reused address cannot hit a stale
  // result.
  for (Next& next : m_next) next = Next();
}

// Returns the first position at or after `position` holding c, or the text's size when there is
// none. A cached result holds for any position between its start and its hit, because no
// occurrence lies between them.
size_t CRtfTableMap::NextOf(std::string_view text, size_t position, char c) {
  Next& next = m_next[c == ';' ? 0 : c == '{' ? 1 : 2];
  if (next.data != text.data() || next.size != text.size() || position < next.from || position > next.found) {
    next.data = text.data();
    next.size = text.size();
    next.from = position;
    size_t found = position < text.size() ? text.find(c, position) : std::string_view::npos;
    // An escaped brace ("\}") is text, no group's.
    while (c != ';' && found != std::string_view::npos && IsEscaped(text, found)) found = text.find(c, found + 1);
    next.found = found == std::string_view::npos ? text.size() : found;
  }
  return next.found;
}

// Reuses the per-key underscore count as the starting suffix: a first "Arial" stays "Arial" and a
// second one becomes "Arial_". Longer suffixes are added only while a candidate is already taken.
CString CRtfTableMap::FreeKey(const CString& fullKey) {
  // The key map reads keys as C strings: a key ends at a zero byte.
  const CString key(std::string_view(fullKey.str()).substr(0, fullKey.str().find('\0')));
  int& underscores = m_underscores[key.str()];
  CString candidate = key;
  if (underscores > 0) candidate += CString('_', underscores);
  void* unused = nullptr;
  while (m_keyIndex.Lookup(candidate, unused)) {
    candidate += '_';
    ++underscores;
  }
  ++underscores;
  return candidate;
}

int CRtfTableMap::AddEntry(int number, const CString& text, const CString& key) {
  const CString freeKey = FreeKey(key);
  const int index = static_cast<int>(m_texts.Add(text));
  m_keys.Add(freeKey);
  m_numbers.Add(number);
  // The number was read from the entry itself, so for font and style entries the text stays
  // unchanged; the call still records the number.
  RenumberEntry(index, number);
  m_keyIndex[freeKey] = reinterpret_cast<void*>(static_cast<INT_PTR>(index));
  return index;
}

void CRtfTableMap::Read(const CRtfChunkBuffer& buffer, LPCTSTR keyword, int& start, int& end) {
  Read(rtfengine::DocumentText(buffer), keyword, start, end);
}

void CRtfTableMap::Read(std::string_view text, LPCTSTR keyword, int& start, int& end) {
  RemoveAll();
  start = end = -1;
  // With a null or empty keyword, or one that is not found, the map is empty and start and end are
  // both -1.
  if (!keyword || !*keyword) return;
  const size_t found = text.find(keyword);
  if (found == std::string_view::npos) return;
  start = static_cast<int>(found);
  int position = static_cast<int>(found + std::strlen(keyword));
  int entries = 0;
  for (;;) {
    const int from = position;
    BOOL another = FALSE;
    if (!ReadEntry(text, position, another)) break;
    // Entries past kMaxEntries are still read, so that end lands behind the whole table, but they
    // are not stored.
    if (entries < kMaxEntries) {
      const CString entry(text.substr(static_cast<size_t>(from), static_cast<size_t>(position - from)));
      AddEntry(GetEntryNumber(entry, entries), entry, GetEntryKey(entry));
    }
    ++entries;
    if (!another) {
      // A final call moves position past the text up to the table's closing brace.
      ReadEntry(text, position, another);
      break;
    }
  }
  end = position;
}

int CRtfTableMap::Lookup(LPCTSTR key) const {
  void* index = nullptr;
  // Returns -1 for a null key or an unknown key; otherwise the index stored by AddEntry.
  if (!key || !m_keyIndex.Lookup(key, index)) return -1;
  return static_cast<int>(reinterpret_cast<INT_PTR>(index));
}

CString CRtfTableMap::WriteWithKeyword(LPCTSTR keyword) const {
  CString table(keyword);
  table += ' ';
  // Entries are joined unchanged, because each one keeps its own separators and whitespace.
  for (INT_PTR i = 0; i < m_texts.GetSize(); ++i) table += m_texts[i];
  table += '}';
  return table;
}

// Returns the lowest unused number from first upward; with numbers {0,1,3} and first 0 the result
// is 2.
int CRtfTableMap::SmallestFreeNumber(int first) const {
  std::set<int> used(m_numbers.begin(), m_numbers.end());
  int number = first;
  while (used.count(number)) ++number;
  return number;
}

void CRtfTableMap::RenumberWord(int index, int newNumber, std::string_view word) {
  CString& text = m_texts[index];
  const std::string_view s = View(text);
  // The number the text carries: behind the first occurrence of the word that a digit follows.
  const int oldNumber = FirstNumberBehind(s, word);
  m_numbers[index] = newNumber;
  if (oldNumber < 0 || oldNumber == newNumber) return;

  std::string out;
  size_t from = 0;
  // Only occurrences whose whole digit run equals the old number are rewritten, so "\f10" is kept
  // when renumbering "\f1". For example, "{\f1\fswiss Arial;}" renumbered to 3 becomes
  // "{\f3\fswiss Arial;}".
  for (size_t pos = s.find(word); pos != std::string_view::npos; pos = s.find(word, pos + 1)) {
    if (pos < from || IsEscaped(s, pos)) continue;
    size_t digits = pos + word.size();
    const size_t first = digits;
    if (digits >= s.size() || !IsDigit(s[digits]) || ReadDigits(s, digits) != oldNumber) continue;
    out.append(s.substr(from, first - from));
    out += std::to_string(newNumber);
    from = digits;
  }
  out.append(s.substr(from));
  text = CString(std::string_view(out));
}

// ---------------------------------------------------------------------------------------------------------
// CRtfColorTable

CString CRtfColorTable::WriteTable() const { return WriteWithKeyword("\\colortbl"); }

int CRtfColorTable::GetNextFreeNumber() const { return GetSize(); }

// An entry runs from position through the next ';' that lies before the closing '}'. With no such
// ';', position moves just past the '}' and FALSE is returned. In " ;\red255\green0\blue0;}" the
// first entry is " ;".
BOOL CRtfColorTable::ReadEntry(std::string_view text, int& position, BOOL& another) {
  another = FALSE;
  const size_t n = text.size();
  const size_t from = static_cast<size_t>(position < 0 ? 0 : position);
  const size_t close = NextOf(text, from, '}');
  const size_t semicolon = NextOf(text, from, ';');
  if (semicolon >= close) {
    position = static_cast<int>(close < n ? close + 1 : n);
    return FALSE;
  }
  position = static_cast<int>(semicolon + 1);
  another = NextOf(text, semicolon + 1, ';') < close;
  return TRUE;
}

// A colour's number is its place in the table: the first entry is 0.
int CRtfColorTable::GetEntryNumber(const CString&, int position) const { return position; }

CString CRtfColorTable::GetEntryKey(const CString& entry) const {
  CString key = entry;
  key.Remove(';');
  key.Trim();
  // The empty first entry gets the key "default".
  if (key.IsEmpty()) key = "default";
  return key;
}

void CRtfColorTable::RenumberEntry(int index, int newNumber) { m_numbers[index] = newNumber; }

// ---------------------------------------------------------------------------------------------------------
// CRtfGroupTable, CRtfFontTable, CRtfStyleTable

BOOL CRtfGroupTable::ReadEntry(std::string_view text, int& position, BOOL& another) {
  another = FALSE;
  const size_t n = text.size();
  const size_t from = static_cast<size_t>(position < 0 ? 0 : position);
  const size_t close = NextOf(text, from, '}');
  const size_t open = NextOf(text, from, '{');
  // With no '{' before the next '}', position stays on that '}', not past it.
  if (open >= close) {
    position = static_cast<int>(close);
    return FALSE;
  }
  // Skips the group, braces nested (an escaped one is text).
  size_t i = open;
  // Depth starts at 0, so the '{' at open raises it to 1; the group ends where it falls back to 0.
  int depth = 0;
  for (; i < n; ++i) {
    if ((text[i] != '{' && text[i] != '}') || IsEscaped(text, i)) continue;
    if (text[i] == '{') {
      ++depth;
    } else if (--depth == 0) {
      break;
    }
  }
  const size_t behind = i < n ? i + 1 : n;
  const size_t nextOpen = NextOf(text, behind, '{');
  const size_t nextClose = NextOf(text, behind, '}');
  // When another group opens before the next '}', position moves just behind this group. Otherwise
  // it moves to the '}', and the entry also takes the text between the group and that brace.
  if (nextOpen < nextClose) {
    another = TRUE;
    position = static_cast<int>(behind);
  } else {
    position = static_cast<int>(nextClose);
  }
  return TRUE;
}

CString CRtfGroupTable::EntryName(const CString& entry) {
  CString plain;
  RtfToPlainText(plain, entry, 0, nullptr);
  // When there is no '{', Find gives -1 and the whole text is used. The code then drops the first
  // nested {...} pair, cuts at the next '}' and removes ';'. For example, "{Arial;}" gives
  // "Arial".
  CString name = plain.Mid(plain.Find('{') + 1);
  const int open = name.Find('{');
  if (open >= 0) {
    const int close = name.Find('}', open);
    if (close >= 0) name.Delete(open, close - open + 1);
  }
  const int close = name.Find('}');
  if (close >= 0) name = name.Left(close);
  name.Remove(';');
  return name;
}

int CRtfGroupTable::NumberAfter(const CString& entry, std::string_view word) {
  // An entry without the word followed by digits counts as number 0.
  const int number = FirstNumberBehind(View(entry), word);
  return number < 0 ? 0 : number;
}

CString CRtfFontTable::WriteTable() const { return WriteWithKeyword("\\fonttbl"); }

int CRtfFontTable::GetNextFreeNumber() const { return SmallestFreeNumber(0); }

int CRtfFontTable::GetEntryNumber(const CString& entry, int) const { return NumberAfter(entry, "\\f"); }

CString CRtfFontTable::GetEntryKey(const CString& entry) const { return EntryName(entry); }

void CRtfFontTable::RenumberEntry(int index, int newNumber) { RenumberWord(index, newNumber, "\\f"); }

CString CRtfStyleTable::WriteTable() const { return WriteWithKeyword("\\stylesheet"); }

// Style numbers are searched from 1, font numbers from 0.
int CRtfStyleTable::GetNextFreeNumber() const { return SmallestFreeNumber(1); }

int CRtfStyleTable::GetEntryNumber(const CString& entry, int) const { return NumberAfter(entry, "\\s"); }

CString CRtfStyleTable::GetEntryKey(const CString& entry) const {
  CString name = EntryName(entry);
  name.Trim();
  return name;
}

void CRtfStyleTable::RenumberEntry(int index, int newNumber) { RenumberWord(index, newNumber, "\\s"); }
