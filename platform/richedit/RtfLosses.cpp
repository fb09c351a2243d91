// What the RTF reader left out or kept as text, in words: one row per kind of RtfDroppedItem.
#include <array>
#include <string>
#include <vector>

#include "platform/richedit/RtfReader.h"
#include "platform/win/errhandlingapi.h"

namespace richedit {

namespace {

// A kind in words, after its count: one and more, in English and in German.
struct LossWords {
  // The kind this row describes; DescribeLosses reads its count by this value, so each row's
  // output follows the table's order, not the kinds' numeric order.
  RtfDroppedItem::Kind kind;
  // Each kind has four phrases: the singular one is used when the count is exactly 1, the plural
  // for any larger count, and language picks the English or German pair.
  const char* english1;
  const char* englishN;
  const char* german1;
  const char* germanN;
};

using K = RtfDroppedItem;
// The rows' order is the order in which the phrases appear in the output. Each phrase follows its
// number, e.g. "3 headers left out".
constexpr LossWords kLossWords[] = {
    {K::kPicture, "picture left out", "pictures left out", "Bild ausgelassen", "Bilder ausgelassen"},
    {K::kObject, "object left out", "objects left out", "Objekt ausgelassen", "Objekte ausgelassen"},
    {K::kFonts, "font beyond the font table's limit left out", "fonts beyond the font table's limit left out",
     "Schriftart jenseits der Grenze der Schriftartentabelle ausgelassen",
     "Schriftarten jenseits der Grenze der Schriftartentabelle ausgelassen"},
    {K::kColors, "colour beyond the colour table's limit left out", "colours beyond the colour table's limit left out",
     "Farbe jenseits der Grenze der Farbtabelle ausgelassen", "Farben jenseits der Grenze der Farbtabelle ausgelassen"},
    {K::kStyles, "style beyond the style sheet's limit left out", "styles beyond the style sheet's limit left out",
     "Formatvorlage jenseits der Grenze der Formatvorlagen ausgelassen",
     "Formatvorlagen jenseits der Grenze der Formatvorlagen ausgelassen"},
    {K::kLists, "list beyond the list table's limit left out", "lists beyond the list table's limit left out",
     "Liste jenseits der Grenze der Listentabelle ausgelassen", "Listen jenseits der Grenze der Listentabelle ausgelassen"},
    {K::kListOverrides, "list override beyond its table's limit left out",
     "list overrides beyond their table's limit left out", "Listenzuordnung jenseits der Grenze ihrer Tabelle ausgelassen",
     "Listenzuordnungen jenseits der Grenze ihrer Tabelle ausgelassen"},
    {K::kBinary, "block of binary data left out", "blocks of binary data left out", "Block binärer Daten ausgelassen",
     "Blöcke binärer Daten ausgelassen"},
    {K::kCharacters, "character that its code page does not define read as \"?\"",
     "characters that their code page does not define read as \"?\"",
     "Zeichen, das seine Codepage nicht kennt, als \"?\" gelesen",
     "Zeichen, die ihre Codepage nicht kennt, als \"?\" gelesen"},
    {K::kFootnotes, "footnote kept as text at its paragraph's end", "footnotes kept as text at their paragraphs' end",
     "Fußnote als Text am Ende ihres Absatzes übernommen", "Fußnoten als Text am Ende ihrer Absätze übernommen"},
    {K::kEndnotes, "endnote kept as text at its paragraph's end", "endnotes kept as text at their paragraphs' end",
     "Endnote als Text am Ende ihres Absatzes übernommen", "Endnoten als Text am Ende ihrer Absätze übernommen"},
    {K::kComments, "comment kept as text at its paragraph's end", "comments kept as text at their paragraphs' end",
     "Kommentar als Text am Ende seines Absatzes übernommen", "Kommentare als Text am Ende ihrer Absätze übernommen"},
    {K::kTextBoxes, "text box kept as text at its paragraph's end", "text boxes kept as text at their paragraphs' end",
     "Textfeld als Text am Ende seines Absatzes übernommen", "Textfelder als Text am Ende ihrer Absätze übernommen"},
    {K::kHeaders, "header left out", "headers left out", "Kopfzeile ausgelassen", "Kopfzeilen ausgelassen"},
    {K::kFooters, "footer left out", "footers left out", "Fußzeile ausgelassen", "Fußzeilen ausgelassen"},
    {K::kPageNumberFields, "page-number field kept as its text", "page-number fields kept as their text",
     "Seitenzahlfeld als sein Text übernommen", "Seitenzahlfelder als ihr Text übernommen"},
    {K::kDateFields, "date field kept as its text", "date fields kept as their text", "Datumsfeld als sein Text übernommen",
     "Datumsfelder als ihr Text übernommen"},
    {K::kPageNumbers, "page number left out", "page numbers left out", "Seitenzahl ausgelassen", "Seitenzahlen ausgelassen"},
    {K::kDates, "date left out", "dates left out", "Datum ausgelassen", "Daten ausgelassen"},
    {K::kEquations, "equation field kept as the text of its instruction",
     "equation fields kept as the text of their instructions", "Formelfeld als Text seiner Anweisung übernommen",
     "Formelfelder als Text ihrer Anweisungen übernommen"},
    {K::kNestedTables, "nested table kept as text of its cell", "nested tables kept as text of their cells",
     "verschachtelte Tabelle als Text ihrer Zelle übernommen", "verschachtelte Tabellen als Text ihrer Zellen übernommen"},
    {K::kListLevels, "paragraph of a deeper list level numbered as text",
     "paragraphs of deeper list levels numbered as text", "Absatz einer tieferen Listenebene als Text nummeriert",
     "Absätze tieferer Listenebenen als Text nummeriert"},
};
// Compares only the number of rows with kKinds, so adding a kind without adding a row stops the
// build.
static_assert(std::size(kLossWords) == K::kKinds, "every kind has its words");

}  // namespace

// Sums the items per kind, then writes "count phrase" for each kind that has a nonzero count,
// joined by "; ". Returns an empty string when `dropped` is empty. Example: one kCharacters item
// with entries 5, in English, gives "5 characters that their code page does not define read as
// "?"".
std::string DescribeLosses(const std::vector<RtfDroppedItem>& dropped, DWORD languageId) {
  // Value-initialised to zero, one slot per kind. An item's kind must be below kKinds to index it.
  std::array<size_t, K::kKinds> counts{};
  for (const RtfDroppedItem& item : dropped) {
    // These kinds carry their total in `entries`: the counted kinds from kFirstCounted on, the
    // unreadable characters, and the header-table limits from kFonts to kListOverrides. The reader
    // reports each of these once with a count. Any other item stands for one loss.
    const bool entries = item.kind >= K::kFirstCounted || item.kind == K::kCharacters ||
                         (item.kind >= K::kFonts && item.kind <= K::kListOverrides);
    // Two items of a kind outside those ranges add 2. One kCharacters item with entries 5 adds 5.
    counts[item.kind] += entries ? item.entries : 1;
  }
  // Any language that IsEnglish rejects gets the German phrases.
  const bool english = winplat::IsEnglish(languageId);
  std::string out;
  for (const LossWords& words : kLossWords) {
    const size_t n = counts[words.kind];
    // Kinds with nothing dropped are left out of the text entirely.
    if (n == 0) continue;
    // The separator goes before every phrase but the first, so the text never starts or ends with
    // "; ".
    if (!out.empty()) out += "; ";
    // n == 1 selects the singular phrase. Zero never reaches this line, and any n of 2 or more
    // takes the plural.
    out += std::to_string(n) + " " + (english ? (n == 1 ? words.english1 : words.englishN) : (n == 1 ? words.german1 : words.germanN));
  }
  return out;
}

}  // namespace richedit
