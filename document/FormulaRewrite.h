// Writing the results of a calculation into the document's RTF: the rewrite of one formula's RTF text (the
// result in place of the old one, the wavy error mark with its message, the removal of the previous
// marks), the rebuild of the document text from the formula records, and the hidden commands of a text.
#pragma once

#include <string_view>

#include "document/FormulaRecord.h"
#include "document/RtfChunkBuffer.h"
#include "formula/OrvanParser.h"
#include "platform/mfc/CArray.h"
#include "platform/mfc/CString.h"
#include "platform/win/windef.h"

// Which errors a calculation marks in the text: the values "bGenErrors", "bVariableOverwritten" and
// "bUnknownVar" of the editor's settings sub-key "Quvo" (default 1 each).
struct FormulaMarkSettings {
  BOOL genErrors = TRUE;            // mark errors at all
  BOOL variableOverwritten = TRUE;  // mark code 1, a variable overwritten with another value
  BOOL unknownVar = TRUE;           // mark code 32, an undefined name

  static FormulaMarkSettings Read();
  BOOL ShowsCode(int code) const;
};

// Rewrites the RTF text of an evaluated formula (kinds 2 to 4): the result text in place of the old result,
// the previous wavy underline and error message removed, and, when the formula's error (or else the scope's
// first warning, which then becomes the formula's error) is to be shown, the text underlined and the
// escaped message written behind the result as "[(" message ")]".
void RewriteFormulaRtf(CFormula& formula, const CString& result, const COrvanParser& scope,
                       const FormulaMarkSettings& settings);

// RewriteFormulaRtf for a formula whose result field stays as it stands, its RTF with it: only the marks
// change, the message behind the old result.
void MarkFormulaRtf(CFormula& formula, const COrvanParser& scope, const FormulaMarkSettings& settings);

// Whether the formula's RTF text carries the wavy underline of an error mark. Every calculation removes the
// underline before it rewrites a formula, so in a calculated text it marks exactly the formulas whose error
// was shown (with or without a message behind the result).
BOOL HasErrorMark(const CFormula& formula);

// Whether the formula's text shows the wavy underline: HasErrorMark, or the underline that the text before
// the piece left on (`wavyBefore`) reaches its first character. The rich-edit control writes character
// formats as flat switches, so the mark of a formula that ends a paragraph goes on over the start of the
// next one instead of being switched off and on again.
BOOL ShowsWavyUnderline(const CFormula& formula, bool wavyBefore);

// The wavy underline's state behind RTF text, given its state before it ("\ulwave" on; "\ulnone", "\ul0",
// "\ulwave0", "\plain" off).
bool WavyBehind(std::string_view text, bool wavy);

// Puts the formula texts back into the buffer in one pass: the text between the records is kept, each
// record's piece is replaced by its RTF text. A record that overlaps an earlier one or lies outside the
// text is passed over. The buffer holds one block afterwards; nothing unless it held exactly one.
void RebuildFormulaText(CRtfChunkBuffer& buffer, const CFormulaList& list);

// The hidden commands of a text: for every "$C_" name "(" quoted arguments ")" (a name of fewer than 32
// characters), the name followed by "|" and each argument. A command without ")" is dropped.
void CollectHiddenCommands(const CString& text, CStringArray& commands);
