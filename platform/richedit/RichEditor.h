// The editing engine: a windowless editor over a RichDocument with a selection, an insertion format,
// edits with multi-level undo and redo, character and paragraph formats with masks, find, and a change
// report after every edit so a layout re-lays out only what changed. The rich-edit control wraps it
// message by message.
//
// Text model
// - Positions count characters; every paragraph but the document's last ends with a mark that counts one
//   position (see RichText.h). In a table the mark of a cell's last paragraph is the cell mark; the row's last
//   cell mark also ends the row. Paragraphs inside a cell end with plain paragraph marks.
// - A paragraph's format lives in its mark: joining two paragraphs (deleting the mark between them) leaves
//   the format of the second, and text inserted without a mark of its own takes the layout of the paragraph
//   it goes into, except in an empty document, which takes the layout of the inserted last paragraph. An
//   empty paragraph's single empty run holds the format of its mark.
// - Marks that hold a table together are kept by every edit:
//   * a cell mark is never deleted, unless its whole row is: Backspace at a cell's start and Delete at a
//     cell's end change nothing;
//   * the paragraph mark before a table is never deleted, unless the whole table is: Delete at the end of
//     the paragraph before a table and Backspace at the start of the table's first cell change nothing;
//   * a range that covers whole rows (from the start of a row's first cell to past its row mark) removes
//     those rows; in rows the range covers only in part, the range's text is removed from each cell and the
//     cells stay. The replacement then goes in at the range's start.
//   * a piece inserted inside a cell has its paragraphs become paragraphs of that cell (tables do not
//     nest); a piece that starts with a table, inserted in the middle of a paragraph, starts a paragraph.
//   The document's last paragraph is never in a table.
// - Word rule: word characters are '_', ASCII letters and digits, the letters of Latin-1 (ª, µ, º and
//   U+00C0-U+00FF but × and ÷), and code points above U+00FF outside punctuation, currency, symbols and
//   arrows (U+2000-U+2BFF), the ideographic space (U+3000), private use (U+E000-U+F8FF) and specials (from
//   U+FFF0, the embedded item's character among them). Marks are no word characters. A word is a maximal
//   run of word characters. "The word at the caret" exists only when the characters on both sides of the
//   caret are word characters of one paragraph; otherwise an edit of the word at the caret changes the
//   insertion format instead.
// - Insertion format: the format typed text gets. Placing an empty selection takes the format of the
//   character before the caret in its paragraph; at a paragraph's start that of its first character (an
//   empty paragraph: its mark's format). A character of the symbol charset gives only its other attributes:
//   face and height are the text's own, those of the nearest run in another charset before the caret in
//   its paragraph, else after it, else the default format's (what follows a Greek letter is text again).
//   Every edit but typing leaves the caret with the insertion format so taken; typing keeps the one it
//   typed in. A character format set on an empty selection changes only the insertion format, until the
//   selection moves (so the symbol font chosen at the caret types on in it).
// - The default format is the format of an empty document and of plain text given without a format; the
//   RTF reader's base format for the control.
// Costs: locating a position's paragraph is logarithmic in the number of paragraphs, typing a character
// touches its paragraph only, and nothing per keystroke walks the whole document.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/richedit/RichText.h"

namespace richedit {

constexpr size_t kRichEnd = static_cast<size_t>(-1);  // as a range's end: the end of the text

// A range of positions [start, end); start <= end.
struct RichRange {
  size_t start = 0, end = 0;
  bool Empty() const { return start == end; }
  bool operator==(const RichRange& o) const = default;
};

// The selection: the anchor stays, the active end moves (Shift+arrows extend the active end).
struct RichSelection {
  size_t anchor = 0, active = 0;
  size_t Min() const { return anchor < active ? anchor : active; }
  size_t Max() const { return anchor < active ? active : anchor; }
  bool Empty() const { return anchor == active; }
  RichRange Range() const { return {Min(), Max()}; }
  bool operator==(const RichSelection& o) const = default;
};

// What an edit changed, in paragraphs: `removed` paragraphs of the old document from `first` on were
// replaced by `inserted` paragraphs of the new one. A format change reports removed == inserted. An edit
// that changed nothing reports nothing.
struct RichChange {
  size_t first = 0, removed = 0, inserted = 0;
  bool operator==(const RichChange& o) const = default;
};

// Character attributes a format edit or query covers.
enum RichCharMask : uint32_t {
  kCharFace = 1u << 0,        // face and charset (the font number is the writer's business)
  kCharSize = 1u << 1,        // size in half-points
  kCharBold = 1u << 2,
  kCharItalic = 1u << 3,
  kCharUnderline = 1u << 4,
  kCharWavy = 1u << 5,
  kCharScript = 1u << 6,      // superscript / subscript / none
  kCharOffset = 1u << 7,
  kCharColor = 1u << 8,       // colour and automatic colour
  kCharBackground = 1u << 9,  // background colour and automatic background
  kCharHidden = 1u << 10,
  kCharAll = (1u << 11) - 1,
};

// Paragraph attributes a format edit or query covers.
enum RichParaMask : uint32_t {
  kParaAlign = 1u << 0,
  kParaLeftIndent = 1u << 1,
  kParaRightIndent = 1u << 2,
  kParaFirstIndent = 1u << 3,
  kParaTabs = 1u << 4,
  kParaNumbering = 1u << 5,        // numbering kind
  kParaNumberingStart = 1u << 6,
  kParaNumberingStyle = 1u << 7,
  kParaNumberingTab = 1u << 8,
  kParaSpaceBefore = 1u << 9,
  kParaSpaceAfter = 1u << 10,
  kParaLineSpacing = 1u << 11,     // lineSpacing with lineMultiple
  kParaStyle = 1u << 12,
  kParaAll = (1u << 13) - 1,
};

struct RichFindOptions {
  bool matchCase = false;
  bool wholeWord = false;  // the hit neither starts after nor ends before a word character
  bool backward = false;   // the last hit in the range instead of the first
};

class RichEditor {
 public:
  RichEditor();
  // Starts with a document (normalised) in place of the empty one.
  explicit RichEditor(RichDocument doc);
  ~RichEditor();
  RichEditor(const RichEditor&) = delete;
  RichEditor& operator=(const RichEditor&) = delete;

  // ---- The document ----
  const RichDocument& Document() const { return m_doc; }
  // Replaces the whole text (stream-in, WM_SETTEXT): the undo history is cleared, the selection goes to 0
  // and the change reports every paragraph.
  void SetDocument(RichDocument doc);
  size_t Length() const;          // characters and marks
  size_t ParagraphCount() const { return m_doc.paragraphs.size(); }
  bool Modified() const { return m_modified; }  // set by every edit, undo and redo; cleared by SetDocument
  void SetModified(bool modified) { m_modified = modified; }

  // The last change and a listener called after every edit, undo and redo (nullptr: none).
  const RichChange& LastChange() const { return m_lastChange; }
  void SetChangeListener(std::function<void(const RichChange&)> listener);

  // ---- Positions (all clamped to [0, Length()]) ----
  size_t ParagraphOf(size_t pos) const;         // the paragraph a position is in (a mark: its paragraph)
  size_t ParagraphStart(size_t para) const;     // position of the paragraph's first character
  size_t ParagraphEnd(size_t para) const;       // position of its mark (the text's end for the last one)
  // The first and last paragraph of the table row that holds the paragraph; false when it is in no table.
  bool RowOf(size_t para, size_t& first, size_t& last) const;
  char32_t CharAt(size_t pos) const;            // a mark is '\r'; the end of the text is 0
  static bool IsWordChar(char32_t c);
  size_t WordStart(size_t pos) const;  // start of the word that holds or ends at pos (pos when none)
  size_t WordEnd(size_t pos) const;    // end of the word that holds or starts at pos (pos when none)
  // Ctrl+Right: past the word or run of other non-space characters at pos, then past spaces and tabs;
  // a mark is a stop of its own. Ctrl+Left: the reverse, to the start of the previous word.
  size_t NextWord(size_t pos) const;
  size_t PreviousWord(size_t pos) const;
  // Characters of a range, marks as '\r', embedded items as kObjectChar, hidden text included.
  std::u32string Chars(size_t start, size_t end) const;
  // Text of a range in code page 1252 (as RichDocument::PlainText): marks as "\r\n" or, without crlf, "\r";
  // hidden text left out unless asked for.
  std::string Text(size_t start = 0, size_t end = kRichEnd, bool withHidden = true, bool crlf = true) const;
  // The same text as it shows: the symbol font's characters as the Unicode characters they draw (its 'a' as
  // U+03B1), the others as they are; embedded items as '?'.
  std::u32string ShownText(size_t start = 0, size_t end = kRichEnd, bool withHidden = true, bool crlf = true) const;
  // The range as a document of its own (for copying and streaming out a selection).
  RichDocument Piece(size_t start, size_t end) const;

  // ---- Selection ----
  const RichSelection& Selection() const { return m_sel; }
  // Sets anchor and active end (kRichEnd: the text's end); ends a typing undo group; an empty selection
  // takes its insertion format from the text.
  void SetSelection(size_t anchor, size_t active);
  // Moves the active end, keeping the anchor when extending (Shift) and collapsing otherwise.
  void MoveActive(size_t pos, bool extend);

  // ---- Formats of new text ----
  const RichCharFormat& InsertionFormat() const { return m_insertion; }
  const RichCharFormat& DefaultFormat() const { return m_default; }
  // Changes the masked attributes of the default format; in an empty document also of its mark and of the
  // insertion format.
  void SetDefaultFormat(const RichCharFormat& format, uint32_t mask);

  // ---- Edits (undo: whether the edit is one step of the undo history; an edit without undo clears the
  // redo steps, and the undo steps too, since they no longer fit the text) ----
  // Replaces a range by a piece document, or by plain text in the insertion format (at the range's start)
  // where "\r\n", "\r" and "\n" end paragraphs. The selection becomes the caret after the inserted text;
  // returns that position.
  size_t Replace(size_t start, size_t end, const RichDocument& piece, bool undo = true);
  size_t ReplaceText(size_t start, size_t end, const std::u32string& text, bool undo = true);
  size_t ReplaceSelection(const RichDocument& piece, bool undo = true);
  size_t ReplaceSelectionText(const std::u32string& text, bool undo = true);
  // Typing: the character replaces the selection in the insertion format; '\r' starts a new paragraph,
  // '\v' a line break, '\t' a tab. Typing at consecutive positions without other edits or selection moves
  // in between is one undo step; so are consecutive Backspaces, and consecutive Deletes, as long as they
  // stay inside the paragraphs their first step changed (joining a paragraph before them starts a step).
  void Type(char32_t c);
  // Typing in the symbol font: the font's character (its byte) in the insertion format with the face
  // "Symbol"; typing goes on in the insertion format. Undo as Type.
  void TypeSymbol(char32_t byte);
  // Backspace and Delete: the selection when there is one, else the character (or a word with `word`)
  // before / after the caret, marks as above. False when nothing changed.
  bool DeleteBackward(bool word = false);
  bool DeleteForward(bool word = false);
  // Ends the current typing (or deleting) group: the next typed character starts a new undo step.
  void BreakTypingGroup() { m_group = kNoGroup; }

  // ---- Character format ----
  // Sets the masked attributes on a range's characters (marks of empty paragraphs in the range too).
  void SetCharFormat(size_t start, size_t end, const RichCharFormat& format, uint32_t mask, bool undo = true);
  // The selection's format: a range sets its characters; an empty selection with `word` sets the word at
  // the caret (see the word rule) and otherwise changes the insertion format.
  void SetSelectionCharFormat(const RichCharFormat& format, uint32_t mask, bool word = false);
  // The format of a range's first character and the mask of the attributes uniform over all its
  // characters; an empty range reports the insertion format at it with every bit (the selection's caret:
  // the current insertion format).
  uint32_t GetCharFormat(size_t start, size_t end, RichCharFormat* format) const;
  uint32_t GetSelectionCharFormat(RichCharFormat* format) const;

  // ---- Paragraph format (the paragraphs a range touches; an empty range: the caret's paragraph) ----
  // Table marks (inTable, cellEnd, rowEnd, row) are never changed by a format edit.
  void SetParaFormat(size_t start, size_t end, const RichParaFormat& format, uint32_t mask, bool undo = true);
  uint32_t GetParaFormat(size_t start, size_t end, RichParaFormat* format) const;
  // Heading style n (0 normal, 1-9 heading n) on the paragraphs a range touches.
  void SetHeadingStyle(size_t start, size_t end, int n, bool undo = true);

  // ---- Undo and redo: at least 100 steps, each with the selection before and after ----
  bool CanUndo() const;
  bool CanRedo() const;
  // Takes back the last step (or does again the last undone one) and restores the selection the step had
  // before (after) it. False when there is none.
  bool Undo();
  bool Redo();
  void ClearUndo();
  void SetUndoLimit(size_t steps);  // 0 turns undo off; the oldest steps go first
  size_t UndoLimit() const { return m_undoLimit; }

  // ---- Find ----
  // The first (backward: the last) hit of `what` inside [start, end); marks match '\r'. None for an empty
  // `what`. Case folding covers code page 1252's letters.
  std::optional<RichRange> Find(const std::u32string& what, size_t start, size_t end,
                                const RichFindOptions& options = RichFindOptions()) const;

 private:
  struct Step;
  class Index;
  void Locate(size_t pos, size_t& para, size_t& offset) const;
  bool KeepsMark(size_t para, size_t start, size_t end) const;
  // Replaces a range under the mark rules; false when nothing changed.
  // Undo groups: consecutive edits of one kind at the caret that form one step.
  enum Group { kNoGroup, kTyping, kBackspaces, kDeletes };
  bool Edit(size_t start, size_t end, const RichDocument* piece, bool undo, Group group, size_t* caret);
  RichDocument TextPiece(const std::u32string& text, const RichCharFormat& format, size_t para) const;
  // Types c in the insertion format, or in it with the symbol font.
  void TypeIn(char32_t c, bool symbolFont);
  size_t RunBefore(size_t pos) const;  // the run of the character before pos in its paragraph (see FormatAt)
  RichCharFormat CharFormatBefore(size_t pos) const;  // that character's own format
  RichCharFormat FormatAt(size_t pos) const;  // the insertion format an empty selection at pos takes
  RichCharFormat FormatFor(size_t start, size_t end) const;  // the format text replacing a range gets
  // The paragraphs a range touches.
  void TouchedParagraphs(size_t start, size_t end, size_t& first, size_t& last) const;
  std::unique_ptr<Step> Snapshot(size_t first, size_t count) const;
  // Brings the index up to date and reports the change.
  void Changed(size_t first, size_t removed, size_t inserted);
  void Record(std::unique_ptr<Step> step);
  void Swap(Step& step);  // the step's paragraphs and the document's trade places
  template <class F>
  void Walk(size_t start, size_t end, F&& f) const;
  void TakeInsertionFormat();

  RichDocument m_doc;
  std::unique_ptr<Index> m_index;  // prefix sums of paragraph lengths
  RichSelection m_sel;
  RichCharFormat m_insertion;
  RichCharFormat m_default;
  std::vector<std::unique_ptr<Step>> m_undo, m_redo;
  size_t m_undoLimit = 100;
  Group m_group = kNoGroup;  // the group the last step forms, which the next edit of its kind may extend
  bool m_modified = false;
  RichChange m_lastChange;
  std::function<void(const RichChange&)> m_listener;
};

}  // namespace richedit
