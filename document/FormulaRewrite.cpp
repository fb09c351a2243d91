#include "document/FormulaRewrite.h"

#include <climits>
#include <string>
#include <string_view>

#include "document/detail/RtfText.h"
#include "env/Settings.h"
#include "env/SettingsKeys.h"

using rtfengine::IsDigit;
using rtfengine::IsEscaped;
using rtfengine::View;

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool EndsWithWord(std::string_view text, std::string_view word) {
  return text.size() >= word.size() && text.substr(text.size() - word.size()) == word &&
         !IsEscaped(text, text.size() - word.size());
}

// Whether the text holds the control word unescaped.
bool HasControlWord(std::string_view text, std::string_view word) {
  for (size_t pos = text.find(word); pos != std::string_view::npos; pos = text.find(word, pos + 1))
    if (!IsEscaped(text, pos)) return true;
  return false;
}

// Whether a control word ends right before pos (a backslash, letters, then digits or a signed number).
bool ControlWordEndsAt(std::string_view s, size_t pos) {
  size_t j = pos;
  while (j > 0 && (IsDigit(s[j - 1]) || s[j - 1] == '-')) --j;
  const size_t digits = j;
  while (j > 0 && ((s[j - 1] >= 'a' && s[j - 1] <= 'z') || (s[j - 1] >= 'A' && s[j - 1] <= 'Z'))) --j;
  return j < digits && j > 0 && s[j - 1] == '\\' && !IsEscaped(s, j - 1);
}

bool EndsControlWord(char c) { return c == ' ' || c == '\\' || c == '{' || c == '}' || c == '\r' || c == '\n'; }

// Removes every unescaped occurrence of the control word with its blank: the word and the blank that ends
// it are no text, so the plain text stays as it was. The blank stays where it ends a control word in front
// and ordinary text follows. A word that another character follows stays: the plain text reads that
// character as part of the word, and without the word it would become text of the formula.
void RemoveUnderlineWord(CString& text, std::string_view word) {
  const std::string& s = text.str();
  std::string out;
  size_t from = 0;
  bool removed = false;
  for (size_t pos = s.find(word); pos != std::string::npos; pos = s.find(word, pos + 1)) {
    if (pos < from || IsEscaped(s, pos)) continue;
    size_t behind = pos + word.size();
    if (behind < s.size() && !EndsControlWord(s[behind])) continue;
    out.append(s, from, pos - from);
    if (behind < s.size() && s[behind] == ' ') {
      ++behind;
      const bool textFollows = behind < s.size() && !EndsControlWord(s[behind]);
      if (textFollows && ControlWordEndsAt(out, out.size())) out += ' ';
    }
    from = behind;
    removed = true;
  }
  if (!removed) return;
  out.append(s, from, std::string::npos);
  text = CString(std::string_view(out));
}

void RemoveUnderlineWords(CString& text) {
  RemoveUnderlineWord(text, "\\ulwave");
  RemoveUnderlineWord(text, "\\ulnone");
}

// Deletes the first "[(" of the text through the next ")]"; false when there is none.
bool DeleteMessage(CString& text, int from) {
  const int mark = text.Find("[(", from);
  if (mark < 0) return false;
  const int close = text.Find(")]", mark + 2);
  if (close < 0) return false;
  text.Delete(mark, close + 2 - mark);
  return true;
}

// The text of a formula in the parts before and behind its result (without a result: all in `before`).
struct FormulaParts {
  CString before;
  CString behind;
  bool hasResult = false;
};

// Removes the wavy underline and the error message of the previous calculation. The parts are worked on as
// the text with a placeholder in the result's place: no word is found across the result.
void RemoveOldMarks(FormulaParts& parts) {
  CString& first = parts.before;
  CString& last = parts.hasResult ? parts.behind : parts.before;
  // The text begins with the result when `before` is empty, and ends with it when `behind` is.
  if (!(parts.hasResult && first.IsEmpty()) && StartsWith(View(first), "\\ulwave ")) first.Delete(0, 8);
  if (!(parts.hasResult && last.IsEmpty()) && EndsWithWord(View(last), "\\ulnone ")) last.Truncate(last.GetLength() - 8);
  RemoveUnderlineWords(parts.before);
  if (parts.hasResult) RemoveUnderlineWords(parts.behind);

  // The message stands right behind the result; without one there, the first one of the text goes.
  if (parts.hasResult && StartsWith(View(parts.behind), "[(")) {
    DeleteMessage(parts.behind, 0);
    return;
  }
  if (!DeleteMessage(parts.before, 0) && parts.hasResult) DeleteMessage(parts.behind, 0);
}

// Underlines the text wavy. The underline starts inside the formula's piece, behind the colour word that
// begins a formula run, so that the next calculation finds it there and removes it.
void InsertUnderline(CString& text) {
  const std::string_view s = View(text);
  if (s.empty() || s[0] != '\\') {
    text.Insert(0, "\\ulwave ");
    return;
  }
  size_t at = 0;
  if (StartsWith(s, "\\cf") && s.size() > 3 && IsDigit(s[3])) {
    at = 3;
    while (at < s.size() && IsDigit(s[at])) ++at;
  }
  const bool letterFollows = at < s.size() && ((s[at] >= 'a' && s[at] <= 'z') || (s[at] >= 'A' && s[at] <= 'Z'));
  text.Insert(static_cast<int>(at), at > 0 && letterFollows ? "\\ulwave " : "\\ulwave");
}

}  // namespace

FormulaMarkSettings FormulaMarkSettings::Read() {
  FormulaMarkSettings settings;
  settings.genErrors = ReadSettingInt(kQuvoSettingsSubKey, "bGenErrors", 1) != 0;
  settings.variableOverwritten = ReadSettingInt(kQuvoSettingsSubKey, "bVariableOverwritten", 1) != 0;
  settings.unknownVar = ReadSettingInt(kQuvoSettingsSubKey, "bUnknownVar", 1) != 0;
  return settings;
}

BOOL FormulaMarkSettings::ShowsCode(int code) const {
  if (!genErrors) return FALSE;
  if (code == 1 && !variableOverwritten) return FALSE;
  if (code == 32 && !unknownVar) return FALSE;
  return TRUE;
}

void RewriteFormulaRtf(CFormula& formula, const CString& result, const COrvanParser& scope,
                       const FormulaMarkSettings& settings) {
  FormulaParts parts;
  const CString& text = formula.rtfText;
  if (formula.resultPos >= 0 && formula.resultPos <= text.GetLength()) {
    parts.hasResult = true;
    parts.before = text.Left(formula.resultPos);
    parts.behind = text.Mid(formula.resultPos + (formula.resultLength > 0 ? formula.resultLength : 0));
  } else {
    parts.before = text;
  }
  RemoveOldMarks(parts);

  if (formula.error.text.IsEmpty() && scope.GetWarningCount() > 0) formula.error = scope.GetWarnings()[0];
  CString shown = result;
  if (!formula.error.text.IsEmpty() && settings.ShowsCode(formula.error.code)) {
    if (!HasControlWord(View(parts.before), "\\ulwave") && !HasControlWord(View(parts.behind), "\\ulwave")) {
      if (parts.hasResult && parts.before.IsEmpty())
        parts.before = "\\ulwave ";  // the text begins with the result
      else
        InsertUnderline(parts.before);
    }
    if (parts.hasResult && parts.behind.IsEmpty()) {
      parts.behind = "\\ulnone ";  // the text ends with the result
    } else {
      // The underline ends before a backslash that ends the text unpaired, which would escape it.
      CString& last = parts.hasResult ? parts.behind : parts.before;
      const std::string_view s = View(last);
      const bool dangling = !s.empty() && s.back() == '\\' && !IsEscaped(s, s.size() - 1);
      last.Insert(last.GetLength() - (dangling ? 1 : 0), "\\ulnone ");
    }
    shown += "[(";
    shown += rtfengine::EscapeMarkText(formula.error.text);
    shown += ")]";
  }
  formula.rtfText = parts.hasResult ? parts.before + shown + parts.behind : parts.before;
}

void RebuildFormulaText(CRtfChunkBuffer& buffer, const CFormulaList& list) {
  if (buffer.GetBlockCount() != 1) return;
  const std::string_view text = rtfengine::DocumentText(buffer);
  const size_t n = text.size();
  size_t total = n;
  for (const CFormula& formula : list) total += static_cast<size_t>(formula.rtfText.GetLength());
  std::string out;
  out.reserve(total + 1);
  size_t position = 0;
  for (const CFormula& formula : list) {
    if (formula.start < 0 || formula.end < formula.start || static_cast<size_t>(formula.end) > n ||
        static_cast<size_t>(formula.start) < position)
      continue;
    out.append(text.substr(position, static_cast<size_t>(formula.start) - position));
    out.append(View(formula.rtfText));
    position = static_cast<size_t>(formula.end);
  }
  out.append(text.substr(position));
  out += '\0';
  if (out.size() > static_cast<size_t>(INT_MAX)) return;
  buffer.Clear();
  buffer.AppendCopy(out.data(), static_cast<int>(out.size()));
}

void CollectHiddenCommands(const CString& text, CStringArray& commands) {
  commands.RemoveAll();
  const std::string_view s = View(text);
  const size_t n = s.size();
  // The next occurrence of a character at or behind a position; positions only grow.
  struct Next {
    char c;
    size_t found = 0;
    bool valid = false;
    size_t From(std::string_view s, size_t position) {
      if (!valid || found < position) {
        found = position < s.size() ? s.find(c, position) : std::string_view::npos;
        if (found == std::string_view::npos) found = s.size();
        valid = true;
      }
      return found;
    }
  } open{'('}, close{')'}, quote{'"'};

  size_t position = 0;
  for (;;) {
    const size_t command = s.find("$C_", position);
    if (command == std::string_view::npos) return;
    const size_t name = command + 3;
    const size_t paren = open.From(s, name);
    if (paren >= n || paren - name >= 32) {
      position = name;
      continue;
    }
    CString entry(s.substr(name, paren - name));
    size_t at = paren + 1;
    for (;;) {
      const size_t end = close.From(s, at);
      if (end >= n) return;  // without ")" the command is dropped, and no later one can close
      const size_t first = quote.From(s, at);
      if (end < first) {
        position = end + 1;
        break;
      }
      const size_t second = quote.From(s, first + 1);
      entry += '|';
      entry += CString(s.substr(first + 1, second - first - 1));
      at = second < n ? second + 1 : n;
    }
    commands.Add(entry);
  }
}
