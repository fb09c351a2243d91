// Header tables of RTF texts (fonts, colours, styles) as numbered, keyed entries: reading, merging and
// renumbering the control words that refer to them.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace rtfx {

enum class TableKind { kFonts, kColors, kStyles };

struct TableEntry {
  // Fonts and styles: the whole "{...}" group; colours: the entry up to and including its ";". Made safe
  // as an item's text is (braces balanced, bytes above 127 as \'hh).
  std::string text;
  // Fonts: the name; styles: the kind ("s", "cs", "ts", "ds") and the name; both in lower case.
  // Colours: "r,g,b", or "auto" for an entry without colour values.
  std::string key;
  // Fonts: the number after "\f"; colours: the position; styles: the number after the kind's word (a
  // paragraph style without one is 0).
  int number = 0;
};

class RtfTable {
 public:
  explicit RtfTable(TableKind kind) : m_kind(kind) {}

  // Reads a table from its group ("{\fonttbl ...}", also without the opening brace). A text that is no
  // table of the kind gives an empty table.
  static RtfTable Parse(TableKind kind, std::string_view group);

  TableKind Kind() const { return m_kind; }
  const std::vector<TableEntry>& Entries() const { return m_entries; }
  bool Empty() const { return m_entries.empty(); }
  // The whole group; empty for an empty table.
  std::string Write() const;

  // Index of the first entry with the key, -1 when none.
  int Find(const std::string& key) const;
  // Index of the first entry with the number, -1 when none (styles: paragraph and character styles share
  // their numbers).
  int FindNumber(int number) const;
  void Append(TableEntry entry) { m_entries.push_back(std::move(entry)); }

 private:
  TableKind m_kind;
  std::vector<TableEntry> m_entries;
};

// Old number -> new number, for each kind.
using NumberMap = std::map<int, int>;
struct TableMaps {
  NumberMap fonts, colors, styles;
  bool Identity() const;
};

// The text with the numbers of the control words that refer to table entries replaced by the maps:
// fonts "\f", "\af"; colours "\cf", "\cb", "\chcbpat", "\chcfpat", "\highlight", "\brdrcf", "\cbpat",
// "\cfpat", "\clcbpat", "\clcfpat", "\trcbpat", "\trcfpat", "\ulc"; styles "\s", "\cs", "\ds", "\ts",
// "\sbasedon", "\snext", "\slink". Numbers not in the map, escaped text, "\'hh" and "\bin" data stay.
std::string RenumberControlWords(std::string_view rtf, const TableMaps& maps);

// Adds to `into` the entries of `from` whose keys it lacks; a paragraph style 0 always maps onto the
// paragraph style 0 of `into` when there is one. An added entry keeps its number when `into` has no entry of
// it, else gets the smallest free one (fonts from 0, styles from 1; colours go to the end). Fills the map of
// the kind (number in `from` -> number in `into`); added style entries are renumbered with all three maps,
// so fonts and colours are merged before styles.
void MergeTable(RtfTable& into, const RtfTable& from, TableMaps& maps);

// The plain name of a font or style entry: its text at the entry's own level up to the first ";", without
// control words and inner groups, "\'hh" and escaped characters decoded, trimmed.
std::string EntryName(std::string_view entry);
// Lower case of code page 1252 text (ASCII and the Latin-1 letters).
std::string LowerCp1252(std::string_view text);

}  // namespace rtfx
