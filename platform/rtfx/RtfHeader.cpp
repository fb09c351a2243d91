/*
 * Builds the opening of an RTF document: the font, colour and style tables, page and section
 * setup, and the header and footer groups. ParseOptions reads the caller's NUL-separated option
 * list. ParseTemplate takes tables, page words and header/footer groups from a template's first
 * section. ComposeHeader merges body, template and built-in tables, recording number changes in
 * TableMaps, then writes the prolog and fills the placeholders of the header and footer groups.
 * Built-in groups are written where the template gives none.
 */
#include "platform/rtfx/detail/RtfHeader.h"

#include <cstdlib>
#include <cstring>
#include <set>

#include "platform/rtfx/detail/RtfGroups.h"
#include "platform/rtfx/detail/RtfText.h"

namespace rtfx {
namespace {

const char kBuiltInFonts[] =
    "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\froman\\fcharset0 Times New Roman;}"
    "{\\f2\\fmodern\\fcharset0 Courier New;}{\\f3\\ftech\\fcharset2 Symbol;}}";
const char kBuiltInColors[] = "{\\colortbl ;\\red0\\green0\\blue0;\\red0\\green0\\blue255;}";
const char kBuiltInStyles[] = "{\\stylesheet{\\ql\\f0\\fs20\\snext0 Normal;}}";

// Page setup of the document and of its section: A4 portrait unless the template says otherwise.
const std::pair<const char*, long> kDefaultDocWords[] = {{"paperw", 11906}, {"paperh", 16838}, {"margl", 1418},
                                                          {"margr", 1134},  {"margt", 1134},   {"margb", 1134},
                                                          {"deftab", 709}};
const std::pair<const char*, long> kDefaultSectWords[] = {{"headery", 567}, {"footery", 567}};
// Words ParseTemplate copies from a template. Value words need a parameter in (0, kMaxPageTwips]
// and flag words are copied bare. Doc words go into the document setup, sect words after \sectd.
const std::set<std::string_view> kDocValueWords = {"paperw", "paperh", "margl", "margr", "margt",
                                                   "margb",  "gutter", "deftab"};
const std::set<std::string_view> kDocFlagWords = {"landscape", "facingp", "margmirror"};
const std::set<std::string_view> kSectValueWords = {"headery", "footery"};
const std::set<std::string_view> kSectFlagWords = {"titlepg"};
const std::set<std::string_view> kHeaderFooterWords = {"header",  "headerl", "headerr", "headerf",
                                                       "footer", "footerl", "footerr", "footerf"};
// Style words that name, link or flag a style rather than format text.
const std::set<std::string_view> kStyleIdentityWords = {
    "s",       "cs",      "ds",         "ts",          "sbasedon", "snext",     "slink",    "sautoupd",
    "shidden", "slocked", "ssemihidden", "sunhideused", "sqformat", "spriority", "spersonal", "scompose",
    "sreply",  "additive", "styrsid",   "tsrowd"};
const long kMaxPageTwips = 200000;  // the page and section measures taken from a template, in twips

using Words = std::vector<std::pair<std::string, std::string>>;  // word -> control word text

// An existing word is replaced in place, so it keeps its position; a new word is appended. A
// template's \paperh replaces the default one, while a \gutter is added after \deftab.
void SetWord(Words& words, const std::string& word, std::string text) {
  for (auto& [name, value] : words) {
    if (name == word) {
      value = std::move(text);
      return;
    }
  }
  words.emplace_back(word, std::move(text));
}

// The defaults, each replaced or followed by the words given.
template <size_t N>
Words WithDefaults(const std::pair<const char*, long> (&defaults)[N], const Words* given) {
  Words words;
  for (const auto& [word, value] : defaults) words.emplace_back(word, std::string("\\").append(word).append(std::to_string(value)));
  if (given)
    for (const auto& [word, text] : *given) SetWord(words, word, text);
  return words;
}

std::string Join(const Words& words) {
  std::string out;
  for (const auto& [word, text] : words) out += text;
  return out;
}

// Skips the backslash and the word, then reads the digits: for "\margl1418" it skips 1 + 5
// characters and atol gives 1418. A missing word gives 0, and so does a flag word, whose text has
// nothing after the name.
long ValueOf(const Words& words, const std::string& word) {
  for (const auto& [name, text] : words)
    if (name == word) return std::atol(text.c_str() + 1 + name.size());
  return 0;
}

// Replaces "<<Name>>", "<<Titel>>", "<<Version>>", "<<Customer>>" and "<<Customer0>>" to "<<Customer4>>" in
// a run of plain text.
std::string FillTextPlaceholders(std::string_view text, const DocumentOptions& o, const TableMaps& itemMaps) {
  // Name, title and version are RTF fragments, so they are renumbered with the item maps and
  // braced to keep their formatting local. Customer lines are plain text and are escaped instead.
  auto fragment = [&](const std::string& rtf) { return std::string("{").append(RenumberControlWords(rtf, itemMaps)).append("}"); };
  std::string out;
  size_t copied = 0;
  // After a replacement the search resumes at close + 2. An unknown name stays in the text and the
  // search moves on by one character, so in "<<<<Name>>" the candidates "<<Name" and "<Name" fail
  // and the inner "Name" is still replaced.
  for (size_t at = text.find("<<"); at != std::string_view::npos; at = text.find("<<", at + 1)) {
    const size_t close = text.find(">>", at + 2);
    if (close == std::string_view::npos) break;
    const std::string_view name = text.substr(at + 2, close - at - 2);
    std::string value;
    bool known = true;
    if (name == "Name") {
      value = fragment(o.name);
    } else if (name == "Titel") {
      value = fragment(o.title);
    } else if (name == "Version") {
      value = fragment(o.version);
    } else if (name == "Customer") {
      for (const std::string& line : o.customerLines) {
        if (line.empty()) continue;
        if (!value.empty()) value += "\\line ";
        value += EscapePlainText(line);
      }
    } else if (name.size() == 9 && name.substr(0, 8) == "Customer" && name[8] >= '0' && name[8] <= '4') {
      const size_t index = static_cast<size_t>(name[8] - '0');
      // An index past the end of customerLines leaves value empty, so the placeholder is removed.
      // "Customer5" fails the digit check and stays in the text as written.
      if (index < o.customerLines.size()) value = EscapePlainText(o.customerLines[index]);
    } else {
      known = false;
    }
    if (!known) continue;
    out.append(text.substr(copied, at - copied));
    out += value;
    copied = close + 2;
    at = close + 1;
  }
  out.append(text.substr(copied));
  return out;
}

// The placeholders of the text runs of an RTF fragment; control words and "\bin" data stay as they are.
std::string FillPlaceholders(std::string_view rtf, const DocumentOptions& o, const TableMaps& itemMaps) {
  std::string out;
  out.reserve(rtf.size() + 16);
  size_t copied = 0;
  RtfTokenizer lexer(rtf);
  for (RtfToken t = lexer.Next(); t.type != RtfToken::kEnd; t = lexer.Next()) {
    // Only single text tokens are searched, so a placeholder split by a control word is not found.
    if (t.type != RtfToken::kText) continue;
    const std::string_view run = rtf.substr(t.begin, t.end - t.begin);
    if (run.find("<<") == std::string_view::npos) continue;
    out.append(rtf.substr(copied, t.begin - copied));
    out += FillTextPlaceholders(run, o, itemMaps);
    copied = t.end;
  }
  out.append(rtf.substr(copied));
  return out;
}

// Gives nothing, and so no header, when there are no customer lines and no name, title or version.
// Otherwise the customer lines come first. A last line follows, underlined by a bottom border: the
// name at the left, the title at a centred tab at half the text width, the version at a right tab
// at the full width.
std::string BuiltInHeader(const DocumentOptions& o, long textWidth, const TableMaps& itemMaps) {
  std::string lines;
  for (const std::string& line : o.customerLines) {
    if (line.empty()) continue;
    lines += "{\\pard\\plain\\f0\\fs18 " + EscapePlainText(line) + "\\par}\n";
  }
  if (lines.empty() && o.name.empty() && o.title.empty() && o.version.empty()) return {};
  return "{\\header\n" + lines + "\\pard\\plain\\tqc\\tx" + std::to_string(textWidth / 2) + "\\tqr\\tx" +
         std::to_string(textWidth) + "\\brdrb\\brdrs\\brdrw10\\brsp20\\f0\\fs16 " +
         FillPlaceholders("<<Name>>\\tab <<Titel>>\\tab <<Version>>", o, itemMaps) + "\\par}\n";
}

std::string BuiltInFooter(int firstPage) {
  return "{\\footer\\pard\\plain\\qc\\f0\\fs16 Seite {\\field{\\*\\fldinst PAGE }{\\fldrslt " +
         std::to_string(firstPage) + "}}\\par}\n";
}

// Keys come from ParseGroups as the style kind, ":" and the lower-cased name.
bool IsHeadingOne(const std::string& key) {
  return key == "s:heading 1" || key == "s:\xfc" "berschrift 1";
}

}  // namespace

// Items are NUL-ended texts within cb bytes, and the last may lack its NUL. An empty item ends the
// list, unknown items are ignored, and a repeated key keeps its last value: "Name=A\0Name=B\0\0"
// gives name B.
DocumentOptions ParseOptions(const char* options, int cb) {
  DocumentOptions o;
  if (options == nullptr || cb <= 0) return o;
  size_t i = 0;
  const size_t n = static_cast<size_t>(cb);
  while (i < n) {
    const void* end = std::memchr(options + i, '\0', n - i);
    const size_t len = end ? static_cast<size_t>(static_cast<const char*>(end) - (options + i)) : n - i;
    if (len == 0) break;  // the empty text ends the list
    const std::string_view item(options + i, len);
    if (item == "nologo") {
      o.noLogo = true;
    } else if (item.substr(0, 5) == "Name=") {
      o.name = SanitizeFragment(item.substr(5));
    } else if (item.substr(0, 6) == "Titel=") {
      o.title = SanitizeFragment(item.substr(6));
    } else if (item.substr(0, 8) == "Version=") {
      o.version = SanitizeFragment(item.substr(8));
    }
    i += len + 1;
  }
  return o;
}

bool ParseTemplate(std::string_view rtf, TemplateDocument& out) {
  out = TemplateDocument();
  size_t open = rtf.find_first_not_of(" \t\r\n");
  if (rtf.substr(0, 3) == "\xef\xbb\xbf") open = 3;  // a byte order mark
  if (open == std::string_view::npos || rtf[open] != '{' || GroupKeyword(rtf, open) != "rtf") return false;
  std::set<std::string> seenGroups;
  RtfTokenizer lexer(rtf, open + 1);
  // Walks only the top level of the rtf group. Nested groups are read whole and passed over with
  // Seek. The walk stops at the group's closing brace, at the first \sect or at the end.
  for (RtfToken t = lexer.Next(); t.type != RtfToken::kEnd && t.type != RtfToken::kClose; t = lexer.Next()) {
    if (t.type == RtfToken::kOpen) {
      const size_t end = RtfGroupEnd(rtf, t.begin);
      const std::string keyword(GroupKeyword(rtf, t.begin));
      const std::string group(rtf.substr(t.begin, end - t.begin));
      // The first of each table is kept. Each header or footer keyword is taken once, so a second
      // \header is ignored while a \headerl is still kept.
      if (keyword == "fonttbl" && out.tables.fonts.empty()) {
        out.tables.fonts = group;
      } else if (keyword == "colortbl" && out.tables.colors.empty()) {
        out.tables.colors = group;
      } else if (keyword == "stylesheet" && out.tables.styles.empty()) {
        out.tables.styles = group;
      } else if (kHeaderFooterWords.count(keyword) && seenGroups.insert(keyword).second) {
        out.headerFooter.push_back(SanitizeFragment(group));
      }
      lexer.Seek(end);
      continue;
    }
    if (t.type != RtfToken::kWord) continue;
    if (t.word == "sect") break;  // the first section ends
    const std::string word(t.word);
    // \deff is taken only from 0 to 32767. Page words outside the range are dropped, so their
    // defaults stay.
    if (word == "deff" && t.hasParam && t.param >= 0 && t.param < 32768) {
      out.defaultFont = static_cast<int>(t.param);
    } else if ((kDocValueWords.count(word) || kSectValueWords.count(word)) && t.hasParam && t.param > 0 &&
               t.param <= kMaxPageTwips) {
      SetWord(kDocValueWords.count(word) ? out.docWords : out.sectWords, word, "\\" + word + std::to_string(t.param));
    } else if (kDocFlagWords.count(word) || kSectFlagWords.count(word)) {
      SetWord(kDocFlagWords.count(word) ? out.docWords : out.sectWords, word, "\\" + word);
    }
  }
  return true;
}

// Collects the formatting words at the top level of a style entry and drops identity words, inner
// groups, \* and blank text. It stops at the first other token, the name. "{\s1\sbasedon0\b\fs28
// Heading;}" gives "\b\fs28".
std::string StyleFormatting(std::string_view entry) {
  std::string out;
  RtfTokenizer lexer(entry);
  int depth = 0;
  for (RtfToken t = lexer.Next(); t.type != RtfToken::kEnd; t = lexer.Next()) {
    if (t.type == RtfToken::kOpen) {
      if (depth >= 1) {  // an inner group ("\*\keycode", ...)
        lexer.Seek(RtfGroupEnd(entry, t.begin));
        continue;
      }
      ++depth;
    } else if (t.type == RtfToken::kClose) {
      break;
    } else if (t.type == RtfToken::kWord) {
      // Binary data (the lexer passed over it) is no formatting: before an item's text it would take the
      // text as data.
      if (kStyleIdentityWords.count(t.word) || t.word == "bin") continue;
      out += "\\";
      out += t.word;
      if (t.hasParam) out += std::to_string(t.param);
    } else if (t.type == RtfToken::kSymbol && entry.substr(t.begin, t.end - t.begin) == "\\*") {
      continue;
    } else if (t.type == RtfToken::kText && entry.substr(t.begin, t.end - t.begin).find_first_not_of(" \r\n") ==
                                                std::string_view::npos) {
      continue;
    } else {
      break;  // the style's name
    }
  }
  return out;
}

// Body tables are taken as they are, so their numbers stay valid in the body. Template entries are
// merged in with templateMaps, and built-in entries last with h.itemMaps, which later renumbers
// the option fragments.
DocumentHeader ComposeHeader(const DocumentOptions& o, const TemplateDocument* tmpl, const HeaderTables* body) {
  DocumentHeader h;
  const int firstPage = o.firstPage < 1 ? 1 : o.firstPage;
  RtfTable fonts(TableKind::kFonts), colors(TableKind::kColors), styles(TableKind::kStyles);
  if (body) {
    fonts = RtfTable::Parse(TableKind::kFonts, body->fonts);
    colors = RtfTable::Parse(TableKind::kColors, body->colors);
    styles = RtfTable::Parse(TableKind::kStyles, body->styles);
  }
  // With no body colours, the built-in colours come first. Merging them again later then maps each
  // one to its own number by key.
  if (colors.Empty()) colors = RtfTable::Parse(TableKind::kColors, kBuiltInColors);
  TableMaps templateMaps;
  if (tmpl) {
    MergeTable(colors, RtfTable::Parse(TableKind::kColors, tmpl->tables.colors), templateMaps);
    MergeTable(fonts, RtfTable::Parse(TableKind::kFonts, tmpl->tables.fonts), templateMaps);
    MergeTable(styles, RtfTable::Parse(TableKind::kStyles, tmpl->tables.styles), templateMaps);
  }
  // Taken before built-in styles can be added, so only body or template styles set the item
  // formats.
  const bool ownStyles = !styles.Empty();
  MergeTable(colors, RtfTable::Parse(TableKind::kColors, kBuiltInColors), h.itemMaps);
  if (fonts.Empty()) MergeTable(fonts, RtfTable::Parse(TableKind::kFonts, kBuiltInFonts), h.itemMaps);
  if (styles.Empty()) MergeTable(styles, RtfTable::Parse(TableKind::kStyles, kBuiltInStyles), h.itemMaps);
  h.tables.fonts = fonts.Write();
  h.tables.colors = colors.Write();
  h.tables.styles = styles.Write();

  // Items take the template's (or body's) normal and first heading style where they are.
  if (ownStyles) {
    const int normal = styles.FindNumber(0);
    // The normal style is the entry numbered 0 and must be a paragraph style (key "s:..."). Its
    // formatting becomes the text, block and cell formats.
    if (normal >= 0 && styles.Entries()[normal].key.rfind("s:", 0) == 0) {
      const std::string f = StyleFormatting(styles.Entries()[normal].text);
      h.formats.text = h.formats.block = "\\pard\\plain" + f + " ";
      h.formats.cell = "\\pard\\intbl\\plain" + f + " ";
    }
    for (const TableEntry& e : styles.Entries()) {
      if (!IsHeadingOne(e.key)) continue;
      // The heading format names the style by its number in the merged table and adds \keepn.
      h.formats.heading = "\\pard\\plain\\s" + std::to_string(e.number) + StyleFormatting(e.text) + "\\keepn ";
      break;
    }
  }

  int deff = 0;
  // The template's default font is translated through templateMaps into the merged font table.
  // When it was not mapped, font 0 stays the default.
  if (tmpl && tmpl->defaultFont >= 0) {
    const auto it = templateMaps.fonts.find(tmpl->defaultFont);
    if (it != templateMaps.fonts.end()) deff = it->second;
  }
  const Words docWords = WithDefaults(kDefaultDocWords, tmpl ? &tmpl->docWords : nullptr);
  const Words sectWords = WithDefaults(kDefaultSectWords, tmpl ? &tmpl->sectWords : nullptr);
  const long width = ValueOf(docWords, "paperw") - ValueOf(docWords, "margl") - ValueOf(docWords, "margr");
  // Used when the margins leave less than 1000 twips; 9354 equals the default 11906 − 1418 − 1134.
  const long textWidth = width >= 1000 ? width : 9354;

  std::string& p = h.prolog;
  p = "{\\rtf1\\ansi\\ansicpg1252\\deff" + std::to_string(deff) + "\\deflang1031\n";
  for (const std::string* table : {&h.tables.fonts, &h.tables.colors, &h.tables.styles})
    if (!table->empty()) p += *table + "\n";
  p += Join(docWords) + "\n";
  p += "\\sectd" + Join(sectWords) +
       "\\pgnstarts" + std::to_string(firstPage) + "\\pgnrestart\\pgndec\n";
  bool header = false, footer = false;
  if (tmpl) {
    for (const std::string& group : tmpl->headerFooter) {
      (GroupKeyword(group, 0).substr(0, 6) == "header" ? header : footer) = true;
      p += FillPlaceholders(RenumberControlWords(group, templateMaps), o, h.itemMaps) + "\n";
    }
  }
  if (!header) p += BuiltInHeader(o, textWidth, h.itemMaps);
  if (!footer) p += BuiltInFooter(firstPage);
  return h;
}

}  // namespace rtfx
