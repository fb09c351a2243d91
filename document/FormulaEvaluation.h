// Classifying a formula piece (name = expression = result and its shorter forms), evaluating it in a
// variable scope, the formula pass over a document text and the calculation of a document part.
#pragma once

#include <cstdint>
#include <optional>

#include "document/FormulaRecord.h"
#include "document/RtfChunkBuffer.h"
#include "formula/OrvanParser.h"
#include "platform/mfc/CString.h"
#include "platform/win/windef.h"

class CQuvoSubData;

// The longest formula text (plain text and each of its parts) the parser handles; longer ones are no
// formula.
inline constexpr int kMaxFormulaText = 255;

// Without fromEnd: leading blanks are skipped and the text becomes its longest leading run of members of
// the table; with fromEnd: trailing blanks are dropped and the text becomes its longest trailing run.
void ExtractClassRun(CString& text, const BYTE* table, BOOL fromEnd);

// Validators: each trims the text and, when it accepts, leaves the validated part in it.
// A name: the trailing run of name characters, not beginning with a digit, at least as long as the leading
// run of expression characters; no text containing "SUMME" in any case.
BOOL IsFormulaName(CString& text);
// An expression: the leading run of expression characters, not empty.
BOOL IsFormulaExpression(CString& text);
// A result: the leading run of result characters, not empty and at least as long as the leading run of
// expression characters.
BOOL IsFormulaResult(CString& text);
// A number: a text without "=" whose leading run of number characters is not empty.
BOOL IsFormulaNumber(CString& text);

// The decimals a result text asks for: the digits behind the first "." of a number ("," read as "."), the
// "#" behind "#." of a pattern, else 2. Every "," of the text becomes ".".
int GetResultDigits(CString& text);

// Classifies a record by its plain text and fills name, expression, result, digits and the result's place
// in the RTF text (found outside control words and bracketed parts, behind the last "="). Returns the kind.
// It also sets the record's cut when the text it reads is not the whole formula: a character outside the
// expression characters (or one the plain text holds out) in the expression before the unit's bracket, or,
// for a record of kind 0 shaped as a formula with a result field behind its last "=" (one or two "="), the
// parts before that are no name or expression.
int ParseFormula(CFormula& formula);

// Writes a text (a number) in place of the expression of a record of kind 4 (name = expression = result) in
// its RTF text: where the expression first stands behind the first "=" (control words between its characters
// go with it), before the result. The record's expression becomes the text and its result place moves along.
// FALSE, the record unchanged, for another kind or when the expression is not found there.
BOOL ReplaceFormulaExpression(CFormula& formula, const CString& text);

// Evaluates record i (its document functions first) in the scope, defines its variable ("prefix\name"
// with a prefix) and rewrites its RTF text (kinds 2 to 4). A cut record is not evaluated: its text is marked
// with the cut, its result field stays as it stands, and it defines nothing. Returns 1.
int EvaluateFormula(CFormulaList& list, int i, int session, COrvanParser& scope, LPCTSTR prefix);

// The formula pass: scans the formulas of the formula colour, parses and evaluates them in text order in
// the scope (a scope of its own without one; the parent, when given, becomes the scope's parent) and puts
// the text together again. Nothing unless the buffer holds exactly one block.
void RunFormulaPass(CRtfChunkBuffer& buffer, COLORREF color, CFormulaList& list, int session, COrvanParser* parent,
                    COrvanParser* scope, LPCTSTR prefix);
// The same in the scope, as the document part runs it, without a list of the records: each is written as
// it is calculated.
void RunFormulaPass(CRtfChunkBuffer& buffer, COLORREF color, int session, COrvanParser& scope);

// The script steps of one calculation (CalculateSubDocument, or a formula pass run alone), shared by its
// hooks and every user function it calls: kCalculationStepFactor times the limit of a single call
// (qxscript::StepLimit). The call that spends it fails with the step limit's message, and so does every
// later call of the calculation, at once; each formula shows it in its error mark.
inline constexpr int64_t kCalculationStepFactor = 10;
int64_t CalculationStepBudget();

// What a calculated document text shows: its formulas (kinds 2 to 4 of the formula colour's runs, and runs
// shaped as formulas that are cut), how many of them carry an error mark and how many the mark of a check
// that is not met.
struct FormulaSummary {
  int formulas = 0;
  int errorMarks = 0;
  int unmetChecks = 0;
};
FormulaSummary SummariseFormulas(const CRtfChunkBuffer& buffer, COLORREF color);
// RunFormulaPass without a list, counting the records as it writes them: what SummariseFormulas of the new
// text gives, without reading it again (a written formula reads as the formula it was read as: a number in
// place of a placeholder reads as the placeholder did, a result too long to be read back is not written).
// None when nothing was written (the buffer does not hold one block); SummariseFormulas of the text says it.
std::optional<FormulaSummary> RunCountingPass(CRtfChunkBuffer& buffer, COLORREF color, int session,
                                              COrvanParser& scope);
// Whether SummariseFormulas would count a formula: the scan ends at the first.
BOOL HoldsFormula(const CRtfChunkBuffer& buffer, COLORREF color);


// Calculates a document part's text (the part must have an owner): the owner's module scope emptied, the
// imported values defined, OnStartCalculation, the formula pass in the module scope, OnEndCalculation, then
// every export value evaluated again; one whose evaluation leaves a warning is removed. Nothing unless the
// buffer holds exactly one block. Returns what the pass counted (RunCountingPass).
std::optional<FormulaSummary> CalculateSubDocument(CRtfChunkBuffer& buffer, COLORREF color, CQuvoSubData& part);

// Fills the formula tables and registers the formula pass of the document part (SetFormulaPassHandler), so
// that document parts calculate through this engine. The module's load sequence calls it where it builds the
// table of Greek letter names, after FormulaEngineStartup; its unload calls DocumentEngineShutdown, which
// unregisters the pass. Calling it again changes nothing.
void DocumentEngineStartup();
void DocumentEngineShutdown();
