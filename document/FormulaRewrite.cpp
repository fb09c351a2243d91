#include "document/FormulaRewrite.h"

#include <climits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "document/detail/FormulaPass.h"
#include "document/detail/RtfText.h"
#include "env/Settings.h"
#include "env/SettingsKeys.h"
#include "platform/win/winplat_memory.h"

using rtfengine::IsDigit;
using rtfengine::IsEscaped;
using rtfengine::View;
using rtfengine::WalkPlainText;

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

// Whether the plain text reads the character at pos as part of a control run (see RemoveUnderlineWord).
bool InControlRun(std::string_view s, size_t pos) {
  return WalkPlainText(s, [](size_t, char) {}, pos);
}

// What the formula engine reads of a text: its plain text, the characters written as "\uN", those that
// control runs swallow, where paragraph ends, bracketed parts and error marks stand (Reading adds its font
// switches and summation markers). Taking out an underline word must leave it as it was.
struct Reader : rtfengine::PlainTextVisitor {
  static constexpr bool kCellBlank = true;
  std::string_view s;
  std::string out;
  explicit Reader(std::string_view t) : s(t) {}
  void Text(size_t from, size_t to) { out.append(s, from, to - from); }
  void Blank(size_t) { out += ' '; }
  void Control(const rtfengine::ControlRun& run) {
    // A paragraph end cuts the formula there, inside a bracketed part too (the scan finds it as a word).
    const std::string_view words = s.substr(run.start, run.end - run.start);
    for (size_t p = words.find("\\par"); p != std::string_view::npos; p = words.find("\\par", p + 1))
      if (!IsEscaped(s, run.start + p) && rtfengine::IsParagraphEnd(s, run.start + p)) out += '\x05';
    if (run.inBracket) return;
    if (run.unicode) {
      out += '\x01';
      out.append(reinterpret_cast<const char*>(&run.unicode), sizeof run.unicode);
    } else if (const int dropped = rtfengine::DroppedCharacter(s, run); dropped >= 0) {
      out += '\x02';
      out += static_cast<char>(dropped);
    }
  }
  size_t Open(size_t at) {
    const size_t end = rtfengine::ErrorMarkEnd(s, at);
    if (end != 0) out += '\x03';
    return end;
  }
  void Bracket(size_t, size_t) { out += '\x04'; }
};

std::string Reading(std::string_view text) {
  Reader reader(text);
  rtfengine::WalkRtfText(text, reader);
  // The font switches and summation markers, which the scan finds as words of the text ("/*S\ulwave +*/"
  // is no marker; taken out, the word would make one).
  const rtfengine::ScanStateWords words = rtfengine::FindScanStateWords(text);
  for (const auto* list : {&words.fontSwitches, &words.sumMarkers})
    for (const std::string_view word : *list) reader.out.append("\x06").append(word);
  return std::move(reader.out);
}

// Removes the control word wherever that leaves the plain text as it was. The plain text drops a control
// word up to and including the blank or line feed that ends it (a "{" ends it too and stays): a word
// inside such a run goes alone; a word that begins one goes with its blank or line feed, or alone before
// "{", a backslash or the end; a word that other characters follow stays, since they belong to its run.
void RemoveUnderlineWord(CString& text, std::string_view word) {
  if (View(text).find(word) == std::string_view::npos) return;
  struct Remover : rtfengine::PlainTextVisitor {
    std::string_view s;
    std::string_view word;
    std::string out;  // the text with the words taken out so far, up to `from`
    size_t from = 0;
    Remover(std::string_view text, std::string_view w) : s(text), word(w) {}
    void Control(const rtfengine::ControlRun& run) {
      // Every backslash of the run begins a word, but for an escaped one ("\\", text the run swallows); the
      // first word that stays begins the run.
      bool wordBefore = false;
      for (size_t i = run.start; i < run.end;) {
        const bool gone = s.compare(i, word.size(), word) == 0 && !InsideMarkBrackets(i) && Remove(i, wordBefore);
        wordBefore |= !gone;
        size_t next = i + 1;
        while (next < run.end && (s[next] != '\\' || (next + 1 < run.end && s[next + 1] == '\\')))
          next += s[next] == '\\' ? 2 : 1;
        i = next;
      }
    }
    // Whether the word at i stands between "[(" and ")]" with no "]" before it: the calculation writes its
    // underline nowhere there, and taking a word out could make the text between them an error mark.
    bool InsideMarkBrackets(size_t i) const {
      const size_t open = s.rfind("[(", i);
      return open != std::string_view::npos && s.find(']', open) > i && s.find(")]", i) != std::string_view::npos;
    }
    // Whether the text before i, without the words taken out before it, ends in a "\uN" character whose
    // fallback it cuts short.
    bool EndsInUnicodeFallbackWithout(size_t i) const {
      std::string before = out;
      before.append(s, from, i - from);
      return rtfengine::EndsInUnicodeFallback(before);
    }
    // Removes the word at i (inRun: a word of its run before it stays); false when it stays.
    bool Remove(size_t i, bool inRun) {
      const size_t n = s.size();
      const size_t behind = i + word.size();
      const char next = behind < n ? s[behind] : '{';
      size_t end = 0;  // where the removed part ends, 0: the word stays
      const bool letter = rtfengine::IsLetter(next);
      if (inRun) {
        // Not when the characters around it would join into a longer word or a number ("\f\ulwave1", also its
        // sign).
        const bool digit = IsDigit(next) || next == '-';
        if (!letter && !digit) end = behind;
      } else if (next == ' ' || next == '\n') {
        end = behind + 1;
      } else if (next == '\r' && behind + 1 < n && s[behind + 1] == '\n') {
        end = behind + 2;  // the CR LF that ends its run
      } else if (next == '{' || (next == '\\' && !(behind + 1 < n && s[behind + 1] == '\\'))) {
        end = behind;  // not before an escaped backslash, which belongs to its run and would become text
      }
      // Behind a "\uN" character whose fallback it cuts short, what follows the word would join the number or
      // become the fallback (a character, "\'hh", a line end passed over): the word stays. A brace or another
      // control word ends the fallback as the word did.
      if (!inRun && end != 0 && end < n && EndsInUnicodeFallbackWithout(i)) {
        const char after = s[end];
        const bool controlWord = after == '\\' && (end + 1 >= n || (s[end + 1] != '\'' && s[end + 1] != '\\'));
        if (after != '{' && after != '}' && !controlWord) end = 0;
      }
      if (end == 0) return false;
      out.append(s, from, i - from);
      from = end;
      spans.emplace_back(i, end);
      return true;
    }
    std::vector<std::pair<size_t, size_t>> spans;  // what the rules above take out, in text order
  } remover(View(text), word);
  rtfengine::WalkRtfText(remover.s, remover);
  if (remover.spans.empty()) return;
  // Each removal the rules allow is kept only where the engine reads the text as before.
  std::string current(remover.s);
  std::string reading = Reading(current);
  size_t shift = 0;  // the bytes taken out before the next span
  for (const auto& [from, to] : remover.spans) {
    std::string candidate = current;
    candidate.erase(from - shift, to - from);
    std::string candidateReading = Reading(candidate);
    if (candidateReading != reading) continue;
    current.swap(candidate);
    reading.swap(candidateReading);
    shift += to - from;
  }
  if (shift > 0) text = CString(std::string_view(current));
}

void RemoveUnderlineWords(CString& text) {
  if (View(text).find("\\ul") == std::string_view::npos) return;
  RemoveUnderlineWord(text, "\\ulwave");
  RemoveUnderlineWord(text, "\\ulnone");
}

// Deletes the first error mark of the text (see rtfengine::BracketPart); false when there is none. A "[("
// inside a control word ("\[(") or a bracketed part is no mark.
bool DeleteMessage(CString& text) {
  rtfengine::BracketPart mark{};
  if (View(text).find("[(") == std::string_view::npos || !rtfengine::FindErrorMark(View(text), 0, mark)) return false;
  text.Delete(static_cast<int>(mark.open), static_cast<int>(mark.end - mark.open));
  return true;
}

// The control words that stood between the characters of an old result ("3\\f1 5" reads "35"): a font switch
// there decides how the text behind the result reads, so the words stay, behind the new result. The
// engine's underline words, empty control words and bracketed parts (an old error mark) go with the result.
CString ControlWordsWithin(std::string_view old) {
  struct Words : rtfengine::PlainTextVisitor {
    std::string_view old;
    std::string kept;
    explicit Words(std::string_view text) : old(text) {}
    void Control(const rtfengine::ControlRun& run) {
      if (run.inBracket) {
        // A font switch inside a bracketed part decides how the text behind it reads too: it stays.
        const rtfengine::ScanStateWords words = rtfengine::FindScanStateWords(old.substr(run.start, run.end - run.start));
        for (const std::string_view w : words.fontSwitches) kept.append(w);
        if (!words.fontSwitches.empty()) kept += ' ';
        return;
      }
      const size_t before = kept.size();
      const size_t end = run.endsWith == ' ' || run.endsWith == '\n' ? run.end - 1 : run.end;
      for (size_t word = run.start; word < end;) {
        size_t next = word + 1;
        // An escaped backslash is text the run swallowed: it stays with its word.
        while (next < end && (old[next] != '\\' || (next + 1 < end && old[next + 1] == '\\')))
          next += old[next] == '\\' ? 2 : 1;
        const std::string_view w = old.substr(word, next - word);
        if (w.size() > 1 && w != "\\ulwave" && w != "\\ulnone") kept.append(w);
        word = next;
      }
      if (kept.size() == before) return;
      if (!rtfengine::IsUnicodeWord(old, run.start))
        kept += run.endsWith == ' ' || run.endsWith == '\n' ? run.endsWith : ' ';
      else if (run.endsWith == 0)
        kept += "{}";  // a "\uN" character's fallback that the old result cut short ends there
      // (behind a whole fallback, a blank would be text)
    }
  } words(old);
  rtfengine::WalkRtfText(old, words);
  return CString(std::string_view(words.kept));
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
  // The message first: read by the plain-text rules, an escape at its end ("\}" before ")]") would run on
  // into the underline word behind it, which then would go without its blank.
  // The message stands right behind the result; without one there, every one of the text goes (one a
  // calculation at a time would change the text again and again).
  rtfengine::BracketPart mark{};
  if (parts.hasResult && StartsWith(View(parts.behind), "[(") && rtfengine::FindErrorMark(View(parts.behind), 0, mark) &&
      mark.open == 0) {
    DeleteMessage(parts.behind);
  } else {
    while (DeleteMessage(parts.before)) {
    }
    while (parts.hasResult && DeleteMessage(parts.behind)) {
    }
  }

  CString& first = parts.before;
  CString& last = parts.hasResult ? parts.behind : parts.before;
  // The text begins with the result when `before` is empty, and ends with it when `behind` is.
  if (!(parts.hasResult && first.IsEmpty()) && StartsWith(View(first), "\\ulwave ")) first.Delete(0, 8);
  if (!(parts.hasResult && last.IsEmpty()) && EndsWithWord(View(last), "\\ulnone ")) last.Truncate(last.GetLength() - 8);
  RemoveUnderlineWords(parts.before);
  if (parts.hasResult) RemoveUnderlineWords(parts.behind);
}

// Underlines the text wavy. The underline starts inside the formula's piece, behind the colour word that
// begins a formula run, so that the next calculation finds it there and removes it.
void InsertUnderline(CString& text) {
  const std::string_view s = View(text);
  // Before text, an escaped backslash ("\\") included, the word needs its blank.
  if (s.empty() || s[0] != '\\' || (s.size() > 1 && s[1] == '\\')) {
    text.Insert(0, "\\ulwave ");
    return;
  }
  size_t at = 0;
  if (StartsWith(s, "\\cf") && s.size() > 3 && IsDigit(s[3])) {
    at = 3;
    while (at < s.size() && IsDigit(s[at])) ++at;
  } else if (rtfengine::IsParagraphEnd(s, 0)) {
    // A piece that begins at a paragraph end's word: the underline goes behind it (and its number).
    at = 4;
    if (at + 1 < s.size() && s[at] == '-' && IsDigit(s[at + 1])) ++at;
    while (at < s.size() && IsDigit(s[at])) ++at;
  }
  // A character behind the colour word other than a delimiter or backslash continues its control run (a
  // letter, or a "-" that would become the underline word's sign): the underline goes at the run's end, still
  // inside it, so that the plain text stays as it was.
  const bool runGoesOn =
      at < s.size() && s[at] != ' ' && s[at] != '\r' && s[at] != '\n' && s[at] != '{' && s[at] != '\\';
  if (at > 0 && runGoesOn) {
    at = rtfengine::ControlRunEnd(s, at, s.size());
    // Not behind an unpaired backslash, which would escape the word's own.
    if (IsEscaped(s, at)) --at;
  }
  text.Insert(static_cast<int>(at), "\\ulwave");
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

namespace {

// RewriteFormulaRtf; without a result text, the old result stays as it stands (its RTF with it) and the
// marks go behind it.
void Rewrite(CFormula& formula, const CString* result, const COrvanParser& scope, const FormulaMarkSettings& settings) {
  FormulaParts parts;
  const CString& text = formula.rtfText;
  CString keptWords;
  if (formula.resultPos >= 0 && formula.resultPos <= text.GetLength()) {
    parts.hasResult = true;
    const int length = formula.resultLength > 0 ? formula.resultLength : 0;
    parts.before = text.Left(result ? formula.resultPos : formula.resultPos + length);
    parts.behind = text.Mid(formula.resultPos + length);
    if (result)
      keptWords = ControlWordsWithin(View(text).substr(static_cast<size_t>(formula.resultPos),
                                                       static_cast<size_t>(length)));
  } else {
    parts.before = text;
  }
  RemoveOldMarks(parts);
  if (!keptWords.IsEmpty()) {
    // An underline word glued to another one of the old result ("\b\ulwave-") goes as it would behind it.
    RemoveUnderlineWords(keptWords);
    parts.behind = keptWords + parts.behind;
  }

  if (formula.error.text.IsEmpty() && scope.GetWarningCount() > 0) formula.error = scope.GetWarnings()[0];
  CString shown = result ? *result : CString();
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
      // Inside a control run the word goes in without its blank, as its removal takes it out again.
      const int at = last.GetLength() - (dangling ? 1 : 0);
      last.Insert(at, InControlRun(View(last), static_cast<size_t>(at)) ? "\\ulnone" : "\\ulnone ");
    }
    shown += "[(";
    shown += rtfengine::EscapeMarkText(formula.error.text);
    shown += ")]";
  }
  // The record's text keeps its storage.
  CString& out = formula.rtfText;
  out.Empty();
  if (!parts.hasResult) {
    out = parts.before;
    return;
  }
  out.Preallocate(parts.before.GetLength() + shown.GetLength() + parts.behind.GetLength());
  out += parts.before;
  out += shown;
  out += parts.behind;
}

}  // namespace

void RewriteFormulaRtf(CFormula& formula, const CString& result, const COrvanParser& scope,
                       const FormulaMarkSettings& settings) {
  Rewrite(formula, &result, scope, settings);
}

void MarkFormulaRtf(CFormula& formula, const COrvanParser& scope, const FormulaMarkSettings& settings) {
  Rewrite(formula, nullptr, scope, settings);
}

BOOL HasErrorMark(const CFormula& formula) { return HasControlWord(View(formula.rtfText), "\\ulwave"); }

namespace {

// The switches of the wavy underline in RTF text, in text order: "\\ulwave" turns it on; "\\ulnone",
// "\\ulwave0", "\\ul0" and "\\plain" turn it off. Calls found(offset, on) for each whose backslash is not
// escaped.
template <class Found>
void WalkWavySwitches(std::string_view text, Found&& found) {
  static constexpr std::string_view kWords[] = {"\\ulwave", "\\ulnone", "\\plain", "\\ul"};
  for (size_t pos = text.find('\\'); pos != std::string_view::npos; pos = text.find('\\', pos + 1)) {
    // Each switch begins "\\u" or "\\p".
    if (pos + 1 >= text.size() || (text[pos + 1] != 'u' && text[pos + 1] != 'p') || IsEscaped(text, pos)) continue;
    for (const std::string_view word : kWords) {
      if (text.compare(pos, word.size(), word) != 0) continue;
      size_t behind = pos + word.size();
      const char next = behind < text.size() ? text[behind] : ' ';
      if (rtfengine::IsLetter(next)) continue;  // a longer word
      const size_t digits = behind;
      while (behind < text.size() && IsDigit(text[behind])) ++behind;
      const bool zero = behind == digits + 1 && text[digits] == '0';
      if (word == "\\ulwave")
        found(pos, !zero);
      else if (word != "\\ul" || zero)
        found(pos, false);
      break;
    }
  }
}

}  // namespace

bool WavyBehind(std::string_view text, bool wavy) {
  WalkWavySwitches(text, [&](size_t, bool on) { wavy = on; });
  return wavy;
}

BOOL ShowsWavyUnderline(const CFormula& formula, bool wavyBefore) {
  const std::string_view piece = View(formula.rtfText);
  // The first character of the plain text other than a blank or line end.
  struct FirstText : rtfengine::PlainTextVisitor {
    std::string_view s;
    size_t at = std::string_view::npos;
    explicit FirstText(std::string_view text) : s(text) {}
    void Text(size_t from, size_t to) {
      for (size_t i = from; i < to && at == std::string_view::npos; ++i)
        if (s[i] != ' ' && s[i] != '\r' && s[i] != '\n') at = i;
    }
  } first(piece);
  rtfengine::WalkRtfText(piece, first);
  const size_t firstText = first.at;
  if (firstText == std::string_view::npos) return HasErrorMark(formula);
  bool wavy = wavyBefore;
  WalkWavySwitches(piece, [&](size_t at, bool on) {
    if (at < firstText) wavy = on;
  });
  return (wavy || HasErrorMark(formula)) ? TRUE : FALSE;
}

namespace rtfengine {

CFormulaTextWriter::CFormulaTextWriter(std::string_view text, size_t room) : m_text(text) {
  winplat::ReserveLarge(m_out, room + 1);
}

bool CFormulaTextWriter::Put(const CFormula& formula) {
  if (formula.start < 0 || formula.end < formula.start || static_cast<size_t>(formula.end) > m_text.size() ||
      static_cast<size_t>(formula.start) < m_position)
    return false;
  m_out.append(m_text.substr(m_position, static_cast<size_t>(formula.start) - m_position));
  m_out.append(View(formula.rtfText));
  m_position = static_cast<size_t>(formula.end);
  return true;
}

bool CFormulaTextWriter::Finish(CRtfChunkBuffer& buffer) {
  m_out.append(m_text.substr(m_position));
  m_out += '\0';
  if (m_out.size() > static_cast<size_t>(INT_MAX)) return false;
  buffer.Clear();
  buffer.AppendCopy(m_out.data(), static_cast<int>(m_out.size()));
  return true;
}

}  // namespace rtfengine

void RebuildFormulaText(CRtfChunkBuffer& buffer, const CFormulaList& list) {
  if (buffer.GetBlockCount() != 1) return;
  const std::string_view text = rtfengine::DocumentText(buffer);
  size_t total = text.size();
  for (const CFormula& formula : list) total += static_cast<size_t>(formula.rtfText.GetLength());
  rtfengine::CFormulaTextWriter writer(text, total);
  for (const CFormula& formula : list) writer.Put(formula);
  writer.Finish(buffer);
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
