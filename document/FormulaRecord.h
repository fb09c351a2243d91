// One formula piece of a calculation document's RTF text, and the process-wide tables the formula engine
// reads: the Greek letter names of the Symbol font and the four character classes of formula texts.
//
// The rich-text control of the editor names the record CQuvoRichEditCtrl::CFormula: it declares
// `using CFormula = ::CFormula;` (and likewise the RTF table classes of document/RtfTables.h).
#pragma once

#include "formula/OrvanParser.h"
#include "platform/mfc/CArray.h"
#include "platform/mfc/CString.h"
#include "platform/win/windef.h"

class CFormula {
 public:
  // What ParseFormula found.
  enum Kind : int {
    KIND_NONE = 0,        // not a formula
    KIND_NUMBER = 1,      // a coloured number without "="
    KIND_DEFINITION = 2,  // name = expression
    KIND_CHECK = 3,       // expression = result
    KIND_FULL = 4,        // name = expression = result
  };

  CFormula() {}  // members as initialised below, without zero-filling the record first
  CFormula(const CFormula&) = default;
  CFormula(CFormula&&) noexcept = default;
  CFormula& operator=(const CFormula&) = default;
  CFormula& operator=(CFormula&&) noexcept = default;
  virtual ~CFormula() = default;

  // The unit becomes the plain text between the last "[" and the last "]" of the RTF text (the "[" first).
  // Defined with the RTF scan (document/RtfScan.cpp), whose plain-text reader it uses.
  void ReadUnit();
  // The unit becomes the text of rtfText [from, to) read as a unit in brackets is read (every character as the
  // text shows it, a Symbol letter as the font shows it), without the blanks around it: a unit written
  // without brackets behind a result.
  void ReadUnit(int from, int to);

  // Every member back to its initial value; the texts and the switch list keep their storage (a scan that
  // refills a list reuses its records).
  void Clear();

  int kind = KIND_NONE;
  CString rtfText;                    // the RTF of the piece, rewritten by the evaluation
  int start = -1;                     // offset of the piece in the document's RTF text
  int end = -1;                       // offset just behind it
  int resultPos = -1;                 // offset of the result inside rtfText, -1 when none
  int resultLength = -1;              // length of the old result text there
  CArray<int, int> symbolSwitches;    // the document's Symbol-font switches around the piece
  CString plainText;                  // plain text of the piece
  CString name;                       // variable name
  CString expression;                 // expression text
  CString result;                     // result text
  CString spare;                      // kept empty
  CString unit;                       // text of the last bracketed part, or of the unit word behind a result
  int digits = 2;                     // decimals of the result
  int arialFont = -1;                 // position of the first font named Arial, -1 when none
  int symbolFont = -1;                // position of the first font named Symbol, -1 when none
  int fontCount = 0;                  // fonts of the font table (a switch to a number beyond names none)
  COrvanParser::CParserWarning error; // code and German text of the formula's error
  BOOL inSumRange = FALSE;            // the piece starts inside a summation range

  // A character of the piece, outside bracketed parts, that the plain text does not hold: one written as
  // "\uN" that code page 1252 lacks (read as "_"), or one that a control run passes over ("\'b2", or text
  // behind a control word), which the plain text drops.
  struct HeldOut {
    int at = -1;             // offset in the plain text: where the "_" stands, or where the dropped one would
    char32_t character = 0;  // the character (Unicode)
    bool unicode = false;    // written as "\uN" and read as "_"
  };
  CArray<HeldOut, const HeldOut&> heldOut;  // in text order
  int bracketAt = -1;  // offset in the plain text where the first bracketed part stood, -1 when none

  // Set by ParseFormula: why the text the engine reads is not the whole formula (a character outside the
  // language in its expression, or a result field behind parts that are no name or expression); code 0
  // when it is whole. Such a formula is marked with it and not evaluated.
  COrvanParser::CParserWarning cut;
};

using CFormulaList = CArray<CFormula, const CFormula&>;

// Character classes of formula texts (tables of 256 entries, 1 = member).
enum FormulaCharClass : int {
  FORMULA_NAME_CHARS = 0,        // digits, letters, "_"
  FORMULA_EXPRESSION_CHARS = 1,  // blank ! & ( ) * + , - . / digits ; < > @ letters ^ _ |
  FORMULA_RESULT_CHARS = 2,      // # , - . digits
  FORMULA_NUMBER_CHARS = 3,      // , - . digits
};

// Fills the Greek letter names and the character-class tables on its first call; later calls do nothing.
// Every user of the tables calls it first.
void InitFormulaTables();

// The table of a character class (InitFormulaTables must have run).
const BYTE* GetFormulaCharTable(FormulaCharClass charClass);

// The Greek letter name of a character written in the Symbol font ("alpha" for "a"), "" for any other code
// (InitFormulaTables must have run).
LPCTSTR GetGreekLetterName(unsigned char code);

// The Greek letter name of a Unicode character: the name of the Symbol font's letter that shows it ("tau"
// for U+03C4, which the font shows as "t"), "" for a character that no letter of the font shows
// (InitFormulaTables must have run).
LPCTSTR GetGreekLetterNameOf(char32_t character);
