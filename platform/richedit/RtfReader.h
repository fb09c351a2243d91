// The RTF reader: the engine's own output and RTF that word processors write, into the document model.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/richedit/RichText.h"

namespace richedit {

struct RtfReadLimits {
  int maxDepth = 256;                     // deeper groups keep reading but share the state of the deepest kept group
  size_t maxBytes = 256u << 20;           // a larger input is refused
  size_t maxObject = 64u << 20;           // a larger picture or object is dropped
  size_t maxTableEntries = 65536;         // fonts, colours, styles and lists beyond are ignored
};

enum class RtfReadStatus {
  kOk,
  kTooLarge,       // the input exceeded maxBytes: nothing was read
  kItemsDropped,   // an embedded item exceeded maxObject, or its group did not close, and was left out; or
                   // a header table held more than maxTableEntries entries; or the data of a "\bin" claimed
                   // more than its group holds; or bytes of text were no character of their code page; or
                   // something the model cannot hold was kept as text or left out (the counted kinds of
                   // RtfDroppedItem)
};

// What was left out: an embedded item, the entries of a header table beyond maxTableEntries, the data of
// a "\bin" that claims more than its group holds (it runs past the group's end or the input's), of which
// none is taken: the reading goes on behind the word; or characters whose bytes their code page does not
// define (a lead byte without its trail byte too), each read as "?". From kFootnotes on, the kinds are
// counted: what a word processor wrote that the model cannot hold as such, kept as text at its place or left
// out; one item per kind, `entries` telling how many, `offset` where the first stands.
struct RtfDroppedItem {
  enum Kind {
    kPicture, kObject, kFonts, kColors, kStyles, kLists, kListOverrides, kBinary, kCharacters,
    // Counted:
    kFootnotes,         // footnotes (\footnote), kept as text at their paragraph's end, their mark in front
    kEndnotes,          // endnotes (\footnote\ftnalt), the same
    kComments,          // comments (\annotation), kept as "[initials: text]" at their paragraph's end
    kTextBoxes,         // text boxes and shapes' text (\shptxt, \dptxbxtext), kept at their paragraph's end
    kHeaders,           // headers holding text (\header, \headerl, \headerr, \headerf), left out
    kFooters,           // footers holding text (\footer, \footerl, \footerr, \footerf), left out
    kPageNumberFields,  // fields of page numbers (PAGE, NUMPAGES, SECTIONPAGES, SECTION), kept as their text
    kDateFields,        // fields of dates and times (DATE, TIME, CREATEDATE, SAVEDATE, PRINTDATE), the same
    kPageNumbers,       // page numbers without a text (\chpgn, \sectnum, such a field without a result), left out
    kDates,             // dates and times without a text (\chdate, \chdpl, \chdpa, \chtime, such fields), left out
    kEquations,         // equation fields (EQ), kept as the text of their instruction
    kNestedTables,      // nested tables, kept as text of the outer cell (cells apart by tabs, rows by marks)
    kListLevels,        // paragraphs of a list's deeper numbered levels, their number kept as text
    kKinds
  };
  static constexpr Kind kFirstCounted = kFootnotes;
  Kind kind = kPicture;  // \pict, \object, the entries of \fonttbl, \colortbl, \stylesheet, \listtable or
                         // \listoverridetable, the data of \bin, characters read as "?"; or a counted kind
  size_t offset = 0;     // where its group (of table entries: the table's group; of \bin: the word; of
                         // characters: the first one's bytes; of a counted kind: the first one's word) opens in
                         // the input
  bool closed = true;    // an item: false when its group does not close before the input ends; otherwise it
                         // exceeded maxObject or holds `binary`
  size_t entries = 0;    // table entries, characters: how many were left out; a counted kind: how many there
                         // were
  size_t binary = static_cast<size_t>(-1);  // an item: where a "\bin" inside it that claims more than its
                                            // group holds begins (none: -1)
  long long claimed = 0;  // \bin: the bytes it claims
};

// What was left out or kept as text, in words: each kind once with its count ("2 footnotes kept as text at
// their paragraphs' end; 1 header left out"), in the order of the kinds, in the user's language (German) or
// in English for an English language id (winplat::kEnglish).
std::string DescribeLosses(const std::vector<RtfDroppedItem>& dropped, DWORD languageId = 0);

// Reads RTF into a document. `base` is the format \plain and the start take apart from the font and size
// that the RTF sets. Unknown words are ignored, missing closing braces end at the input's end, text after
// the outermost group (a trailing NUL) is ignored. Bytes of text (raw and "\'hh") read in their font's code
// page: its \cpg, else its \fcharset's (see detail::CharsetCodePage; ANSI is 1252 in an \ansi document), else
// the document's (\ansicpgN, \pc 437, \pca 850, \mac Mac Roman; 1252 without any). In a double-byte code page
// the byte after a lead byte is its trail byte, never RTF: a raw "{", "}" or backslash after a raw lead byte,
// the escaped one or "\'hh" after one written "\'hh". A \par with nothing but group ends, blanks and NULs after
// it ends the last paragraph and opens no empty one; `finalBreak` tells whether the text ended so (a caller
// inserting the document as a piece adds that paragraph mark). A symbol font's text is the font's bytes:
// a font named Symbol is charset 2 whatever its entry says, and in it \uN of U+F020..U+F0FF or of a character
// the font shows is the font's byte. Pictures and objects become embedded items (a shape's picture too);
// fields give their result text. A page break (\page, \pagebb) is the editor's page-break text in the
// automatic colour, a section break (\sect) ends the paragraph. What the model cannot hold is kept as text
// where that keeps its meaning, as the counted kinds of RtfDroppedItem say (nested tables as text of the
// outer cell, nested cells separated by tabs, nested rows by paragraph marks); where something inline is
// left out between two words, a blank keeps them apart.
// `dropped`, when given, lists what was left out: embedded items, per header table the entries beyond
// maxTableEntries (text in such a colour has the automatic colour, text in such a font keeps the face around
// it, a paragraph in such a style is no heading, one in such a list has no numbering), "\bin" words whose
// data was not taken, the count of characters read as "?", and the counted kinds.
RichDocument ReadRtf(const std::string& bytes, const RichCharFormat& base, int align, bool* finalBreak = nullptr,
                     const RtfReadLimits& limits = RtfReadLimits(), RtfReadStatus* status = nullptr,
                     std::vector<RtfDroppedItem>* dropped = nullptr);

// Paragraphs handed over while a document is read: each batch continues the ones before and holds paragraphs as
// ReadRtf returns them; a batch other than the last ends with a paragraph outside any table. `fonts` is the
// document's font table as read so far.
using RtfBatchSink =
    std::function<void(const std::vector<RichParagraph>& batch, const std::vector<RichFont>& fonts)>;

// ReadRtf that hands the paragraphs to `sink` in batches of some thousands instead of holding them all (a
// table is held until it ends). False when the font table changed after a batch was handed over (a font
// table after text): batches before it were handed over with the table as it was then. Input over maxBytes
// hands nothing over.
bool ReadRtfInBatches(const std::string& bytes, const RichCharFormat& base, int align, const RtfBatchSink& sink,
                      const RtfReadLimits& limits = RtfReadLimits(), RtfReadStatus* status = nullptr,
                      std::vector<RtfDroppedItem>* dropped = nullptr);

// A document read with `finalBreak` as a piece to insert: the mark that ended its text becomes an empty
// paragraph after the last one, in the last one's layout and format.
void AddFinalBreak(RichDocument& doc);

}  // namespace richedit
