// Helpers of the formula-engine tests: documents as the rich-edit control writes them, buffers, and one
// formula pass with its variables.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

#include "document/FormulaEvaluation.h"
#include "document/FormulaRecord.h"
#include "document/RtfChunkBuffer.h"
#include "formula/OrvanParser.h"
#include "platform/qxscript/qxscript.h"

namespace enginetest {

// The formula colour, number 1 of the colour tables below.
inline constexpr COLORREF kColor = RGB(7, 13, 255);

// The header of a document: fonts Arial (0) and Symbol (1), colours auto and the formula colour (1).
inline constexpr std::string_view kHeader =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
    "{\\f1\\froman\\fprq2\\fcharset2{\\*\\panose 05050102010706020507}Symbol;}}\r\n"
    "{\\colortbl ;\\red7\\green13\\blue255;}\r\n\\viewkind4\\uc1\\pard\\f0\\fs20 ";
// The same without a Symbol font (Times in its place).
inline constexpr std::string_view kHeaderWithoutSymbol =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
    "{\\f1\\froman\\fcharset0 Times New Roman;}}\r\n"
    "{\\colortbl ;\\red7\\green13\\blue255;}\r\n\\viewkind4\\uc1\\pard\\f0\\fs20 ";
inline constexpr std::string_view kTrailer = "\\par\r\n}\r\n";

// A document around a body.
inline std::string Doc(std::string_view body, std::string_view header = kHeader) {
  return std::string(header) + std::string(body) + std::string(kTrailer);
}

// The body of a document made by Doc (the text between header and trailer).
std::string Body(const std::string& document, std::string_view header = kHeader);

// A buffer holding the text as one block with its NUL.
void Fill(CRtfChunkBuffer& buffer, const std::string& text);
// Block 0 of a buffer without its terminating NUL.
std::string Text(const CRtfChunkBuffer& buffer);

// One formula pass over a document in a fresh scope with the session's user functions.
struct Pass {
  std::string text;                          // the document afterwards
  CFormulaList formulas;
  std::map<std::string, double> variables;   // full name -> value of the scope afterwards
  std::map<std::string, std::string> units;  // full name -> unit
};
// RunPass also calculates the document as the rich-edit control hands it back and expects the same formulas,
// results and marks (EngineRoundTrip.h); RunDirectPass calculates the document as it is only. Both also run
// the pass without a list and expect the same text and variables.
Pass RunPass(const std::string& document, int session);
Pass RunDirectPass(const std::string& document, int session);

// A script session with user functions for the tests:
//   Twice(x) = 2 x; Ok(x) = x with the text result "ok"; Braces(x) = x with the text result "a}b{[c]*$";
//   Fail(x) raises "kaputt } [x]"; Bare(x) raises error 5 without a description; Quiet(x) = x without a
//   text result.
class ScriptSession {
 public:
  ScriptSession();
  ~ScriptSession();
  ScriptSession(const ScriptSession&) = delete;
  ScriptSession& operator=(const ScriptSession&) = delete;
  int Handle() const { return m_session; }

 private:
  int m_session;
};

}  // namespace enginetest
