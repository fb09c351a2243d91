/*
 * Parses RTF font, colour and style tables into ordered entries, writes them back and merges
 * tables while recording number changes. Each entry keeps its text, number and a key: colours by
 * RGB value or "auto", fonts by lower-cased name, styles by kind and name. MergeTable reuses
 * target entries with equal keys, adds the rest under free numbers and fills TableMaps.
 * RenumberControlWords applies such maps to font, colour and style word parameters in any RTF
 * text.
 */
#include "platform/rtfx/detail/RtfTables.h"

#include <algorithm>
#include <climits>
#include <set>
#include <unordered_map>

#include "platform/rtfx/detail/RtfGroups.h"
#include "platform/rtfx/detail/RtfText.h"

namespace rtfx {
namespace {

std::string_view Keyword(TableKind kind) {
  switch (kind) {
    case TableKind::kFonts: return "fonttbl";
    case TableKind::kColors: return "colortbl";
    case TableKind::kStyles: return "stylesheet";
  }
  return {};
}

bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

std::string Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

// The number of the first font word of a font entry, or the kind and number of a style entry, at the
// entry's own level.
void ReadEntryNumber(TableKind kind, std::string_view entry, TableEntry& out, std::string& styleKind) {
  // Parameters count only from 0 to INT_MAX. Without a matching word the entry's number is not
  // set, and styleKind stays "s".
  RtfTokenizer lexer(entry);
  int depth = 0;
  styleKind = "s";
  for (RtfToken t = lexer.Next(); t.type != RtfToken::kEnd; t = lexer.Next()) {
    if (t.type == RtfToken::kOpen) {
      ++depth;
    } else if (t.type == RtfToken::kClose) {
      --depth;
    } else if (t.type == RtfToken::kWord && depth <= 1 && t.hasParam && t.param >= 0 && t.param <= INT_MAX) {
      if (kind == TableKind::kFonts && t.word == "f") {
        out.number = static_cast<int>(t.param);
        return;
      }
      if (kind == TableKind::kStyles && (t.word == "s" || t.word == "cs" || t.word == "ts" || t.word == "ds")) {
        styleKind = std::string(t.word);
        out.number = static_cast<int>(t.param);
        return;
      }
    } else if (t.type == RtfToken::kText && depth <= 1 && entry.substr(t.begin, t.end - t.begin).find(';') !=
                                                             std::string_view::npos) {
      return;  // the name ends the entry's words
    }
  }
}

// Colour entries: the pieces of the table's text at its own level, each ended by ";".
void ParseColors(std::string_view body, RtfTable& table) {
  // Each ";" closes one colour. For " ;\red255\green0\blue0;" the first entry is ";" keyed "auto"
  // and numbered 0, the second keyed "255,0,0" and numbered 1.
  RtfTokenizer lexer(body);
  size_t start = 0;
  long rgb[3] = {0, 0, 0};
  bool any = false;
  int depth = 0;
  for (RtfToken t = lexer.Next(); t.type != RtfToken::kEnd; t = lexer.Next()) {
    if (t.type == RtfToken::kOpen) {
      ++depth;
    } else if (t.type == RtfToken::kClose) {
      --depth;
    } else if (depth == 0 && t.type == RtfToken::kWord && t.hasParam) {
      const int component = t.word == "red" ? 0 : t.word == "green" ? 1 : t.word == "blue" ? 2 : -1;
      if (component >= 0) {
        // \red300 counts as 255.
        rgb[component] = std::clamp(t.param, 0LL, 255LL);
        any = true;
      }
    } else if (depth == 0 && t.type == RtfToken::kText) {
      std::string_view text = body.substr(t.begin, t.end - t.begin);
      size_t semi;
      size_t offset = t.begin;
      while ((semi = text.find(';')) != std::string_view::npos) {
        TableEntry entry;
        // offset tracks where `text` now starts in body, so several ";" in one text run each end
        // their own entry.
        entry.text = SanitizeFragment(Trim(body.substr(start, offset + semi - start))) + ";";
        entry.key = any ? std::to_string(rgb[0]) + "," + std::to_string(rgb[1]) + "," + std::to_string(rgb[2])
                        : "auto";
        entry.number = static_cast<int>(table.Entries().size());
        table.Append(std::move(entry));
        start = offset + semi + 1;
        offset = start;
        text = text.substr(semi + 1);
        rgb[0] = rgb[1] = rgb[2] = 0;
        any = false;
      }
    }
  }
}

// Font and style entries: the groups at the table's own level; a font written without braces (text up to
// its ";") is taken into braces.
void ParseGroups(TableKind kind, std::string_view body, RtfTable& table) {
  auto addEntry = [&](std::string text) {
    TableEntry entry;
    std::string styleKind;
    ReadEntryNumber(kind, text, entry, styleKind);
    // Lower-casing merges "Arial" with "arial". The kind prefix keeps a paragraph style and a
    // character style of one name apart.
    const std::string name = LowerCp1252(EntryName(text));
    entry.key = kind == TableKind::kStyles ? styleKind + ":" + name : name;
    entry.text = SanitizeFragment(text);
    table.Append(std::move(entry));
  };
  // While a braceless entry is open, groups are passed over. The entry ends at the first text
  // holding ";", so "\f1 A;\f2 B;" gives two entries.
  size_t looseStart = std::string_view::npos;  // start of an entry without braces
  RtfTokenizer lexer(body);
  for (RtfToken t = lexer.Next(); t.type != RtfToken::kEnd; t = lexer.Next()) {
    if (t.type == RtfToken::kOpen) {
      const size_t end = RtfGroupEnd(body, t.begin);
      if (looseStart == std::string_view::npos) addEntry(std::string(body.substr(t.begin, end - t.begin)));
      lexer.Seek(end);
      continue;
    }
    if (t.type == RtfToken::kClose) break;
    const std::string_view piece = body.substr(t.begin, t.end - t.begin);
    if (looseStart == std::string_view::npos && !(t.type == RtfToken::kText && IsBlank(piece))) looseStart = t.begin;
    if (looseStart != std::string_view::npos && t.type == RtfToken::kText && piece.find(';') != std::string_view::npos) {
      const size_t semi = t.begin + piece.find(';');
      addEntry(std::string("{").append(Trim(body.substr(looseStart, semi + 1 - looseStart))).append("}"));
      looseStart = std::string_view::npos;
      lexer.Seek(semi + 1);
    }
  }
}

}  // namespace

// Adds 32 to ASCII capitals and to bytes 0xC0 to 0xDE other than 0xD7.
std::string LowerCp1252(std::string_view text) {
  std::string out(text);
  for (char& ch : out) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c >= 'A' && c <= 'Z') ch = static_cast<char>(c + 32);
    else if (c >= 0xC0 && c <= 0xDE && c != 0xD7) ch = static_cast<char>(c + 32);
  }
  return out;
}

// Only the entry's top level counts, up to the first ";": text, \'hh bytes and escaped braces or
// backslashes. Line breaks and outer blanks are removed.
std::string EntryName(std::string_view entry) {
  std::string name;
  RtfTokenizer lexer(entry);
  int depth = 0;
  for (RtfToken t = lexer.Next(); t.type != RtfToken::kEnd; t = lexer.Next()) {
    if (t.type == RtfToken::kOpen) {
      ++depth;
    } else if (t.type == RtfToken::kClose) {
      if (--depth <= 0) break;
    } else if (depth <= 1) {
      if (t.type == RtfToken::kText) {
        const std::string_view text = entry.substr(t.begin, t.end - t.begin);
        const size_t semi = text.find(';');
        name += text.substr(0, semi);
        if (semi != std::string_view::npos) break;
      } else if (t.type == RtfToken::kHex) {
        name += static_cast<char>(t.hex);
      } else if (t.type == RtfToken::kSymbol && t.end - t.begin == 2) {
        const char c = entry[t.begin + 1];
        if (c == '{' || c == '}' || c == '\\') name += c;
      }
    }
  }
  std::string out;
  for (char c : name)
    if (c != '\r' && c != '\n') out += c;
  return Trim(out);
}

// The outer brace and a \* are optional. Blank input or a different keyword gives an empty table.
RtfTable RtfTable::Parse(TableKind kind, std::string_view group) {
  RtfTable table(kind);
  size_t at = group.find_first_not_of(" \t\r\n");
  if (at == std::string_view::npos) return table;
  if (group[at] == '{') ++at;
  RtfTokenizer lexer(group, at);
  RtfToken t = lexer.Next();
  if (t.type == RtfToken::kSymbol && group.substr(t.begin, t.end - t.begin) == "\\*") t = lexer.Next();
  if (t.type != RtfToken::kWord || t.word != Keyword(kind)) return table;
  // The table's text up to its closing brace.
  size_t depth = 0, end = group.size();
  // The body ends at the first unmatched closing brace, or at the end of the text.
  for (RtfToken u = lexer.Next(); u.type != RtfToken::kEnd; u = lexer.Next()) {
    if (u.type == RtfToken::kOpen) {
      ++depth;
    } else if (u.type == RtfToken::kClose) {
      if (depth == 0) {
        end = u.begin;
        break;
      }
      --depth;
    }
  }
  const std::string_view body = group.substr(t.end, end - t.end);
  if (kind == TableKind::kColors) ParseColors(body, table);
  else ParseGroups(kind, body, table);
  return table;
}

std::string RtfTable::Write() const {
  if (m_entries.empty()) return {};
  std::string out = "{\\" + std::string(Keyword(m_kind));
  if (m_kind == TableKind::kColors) out += ' ';
  for (const TableEntry& e : m_entries) out += e.text;
  out += '}';
  return out;
}

// Returns the index of the first match in entry order, or -1.
int RtfTable::Find(const std::string& key) const {
  for (size_t i = 0; i < m_entries.size(); ++i)
    if (m_entries[i].key == key) return static_cast<int>(i);
  return -1;
}

int RtfTable::FindNumber(int number) const {
  for (size_t i = 0; i < m_entries.size(); ++i)
    if (m_entries[i].number == number) return static_cast<int>(i);
  return -1;
}

// Also true for empty maps.
bool TableMaps::Identity() const {
  for (const NumberMap* map : {&fonts, &colors, &styles})
    for (const auto& [from, to] : *map)
      if (from != to) return false;
  return true;
}

// Rewrites only parameter digits whose number the maps change: \cf2 with colours 2→5 becomes \cf5.
// Unmapped numbers and values outside int stay.
std::string RenumberControlWords(std::string_view rtf, const TableMaps& maps) {
  static const std::set<std::string_view> kFontWords = {"f", "af"};
  static const std::set<std::string_view> kColorWords = {"cf",     "cb",    "chcbpat", "chcfpat", "highlight",
                                                         "brdrcf", "cbpat", "cfpat",   "clcbpat", "clcfpat",
                                                         "trcbpat", "trcfpat", "ulc"};
  static const std::set<std::string_view> kStyleWords = {"s", "cs", "ds", "ts", "sbasedon", "snext", "slink"};
  std::string out;
  out.reserve(rtf.size() + 16);
  size_t copied = 0;
  RtfTokenizer lexer(rtf);
  for (RtfToken t = lexer.Next(); t.type != RtfToken::kEnd; t = lexer.Next()) {
    if (t.type != RtfToken::kWord || !t.hasParam) continue;
    const NumberMap* map = kFontWords.count(t.word)    ? &maps.fonts
                           : kColorWords.count(t.word) ? &maps.colors
                           : kStyleWords.count(t.word) ? &maps.styles
                                                       : nullptr;
    if (!map || t.param < INT_MIN || t.param > INT_MAX) continue;
    const auto it = map->find(static_cast<int>(t.param));
    if (it == map->end() || it->second == t.param) continue;
    out.append(rtf.substr(copied, t.paramBegin - copied));
    out += std::to_string(it->second);
    copied = t.paramEnd;
  }
  out.append(rtf.substr(copied));
  return out;
}

// A number already mapped is skipped, and a paragraph style 0 meets an existing paragraph style 0.
// An equal key reuses its number, and colours are appended. Fonts and styles keep a free number or
// take the lowest free one, from 1 for styles.
void MergeTable(RtfTable& into, const RtfTable& from, TableMaps& maps) {
  NumberMap& map = from.Kind() == TableKind::kFonts    ? maps.fonts
                   : from.Kind() == TableKind::kColors ? maps.colors
                                                       : maps.styles;
  std::vector<size_t> added;  // indexes in `from` of the entries added
  std::vector<int> addedNumbers;
  std::set<int> used;
  for (const TableEntry& e : into.Entries()) used.insert(e.number);
  int next = from.Kind() == TableKind::kStyles ? 1 : 0;
  std::unordered_map<std::string, int> numberOfKey;  // the first entry's number of each key in `into`
  // Walking backwards lets the first entry of a repeated key win.
  for (auto e = into.Entries().rbegin(); e != into.Entries().rend(); ++e) numberOfKey[e->key] = e->number;
  const int zero = into.FindNumber(0);
  const bool zeroIsParagraphStyle = zero >= 0 && into.Entries()[zero].key.rfind("s:", 0) == 0;
  const size_t intoSize = into.Entries().size();
  for (size_t i = 0; i < from.Entries().size(); ++i) {
    const TableEntry& e = from.Entries()[i];
    if (map.count(e.number)) continue;  // a number repeated in `from`: the first entry counts
    if (from.Kind() == TableKind::kStyles && e.number == 0 && zeroIsParagraphStyle && e.key.rfind("s:", 0) == 0) {
      map[0] = 0;
      continue;
    }
    if (const auto same = numberOfKey.find(e.key); same != numberOfKey.end()) {
      map[e.number] = same->second;
      continue;
    }
    int number;
    if (from.Kind() == TableKind::kColors) {
      // Colour numbers are positions: with 3 colours in `into`, two added colours get 3 and 4.
      number = static_cast<int>(intoSize + added.size());
    } else if (!used.count(e.number)) {
      number = e.number;
    } else {
      while (used.count(next)) ++next;
      number = next;
    }
    used.insert(number);
    map[e.number] = number;
    numberOfKey[e.key] = number;
    added.push_back(i);
    addedNumbers.push_back(number);
  }
  for (size_t k = 0; k < added.size(); ++k) {
    TableEntry entry = from.Entries()[added[k]];
    entry.number = addedNumbers[k];
    // A font's \f word uses only its own mapping. Style text uses every map collected so far,
    // including any fonts and colours merged earlier.
    if (from.Kind() == TableKind::kFonts) {
      TableMaps own;
      own.fonts = {{from.Entries()[added[k]].number, entry.number}};
      entry.text = RenumberControlWords(entry.text, own);
    } else if (from.Kind() == TableKind::kStyles) {
      entry.text = RenumberControlWords(entry.text, maps);
    }
    into.Append(std::move(entry));
  }
}

}  // namespace rtfx
