#include "formula/FormulaNotation.h"

#include <array>
#include <cstdint>

namespace {

struct Replacement {
  std::string_view from;
  std::string_view to;
};

// In this order, each over the whole text.
constexpr Replacement kWordOperators[] = {
    {".LT.", "<"},     {".lt.", "<"},     {".LE.", "<="},   {".le.", "<="},   {".EQ.", "=="},
    {".eq.", "=="},    {".NE.", "!="},    {".ne.", "!="},   {".GT.", ">"},    {".gt.", ">"},
    {".GE.", ">="},    {".ge.", ">="},    {".AND.", "&&"},  {".and.", "&&"},  {".OR.", "||"},
    {".or.", "||"},    {".FALSE.", "0"},  {".false.", "0"}, {".TRUE.", "1"},  {".true.", "1"},
};

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  size_t pos = text.find(from);
  if (pos == std::string::npos) return;
  std::string out;
  out.reserve(text.size());
  size_t last = 0;
  while (pos != std::string::npos) {
    out.append(text, last, pos - last);
    out.append(to);
    last = pos + from.size();
    pos = text.find(from, last);
  }
  out.append(text, last, std::string::npos);
  text.swap(out);
}

// What the rewrite does to a character: 1 for a sign, 2 for the rest (every word operator starts with a point).
constexpr std::array<uint8_t, 256> MakeRewriteClasses() {
  std::array<uint8_t, 256> classes{};
  classes['+'] = classes['-'] = 1;
  classes[','] = classes['.'] = classes['#'] = 2;
  return classes;
}
constexpr std::array<uint8_t, 256> kRewriteClasses = MakeRewriteClasses();

// Writes the rewritten text to out, which has room for three characters per character of the input (no
// character becomes more than three); returns the end of what it wrote.
char* RewriteInto(std::string_view input, char* out) {
  std::string replaced;
  for (size_t p = input.find('.'); p != std::string_view::npos; p = input.find('.', p + 1)) {
    const char next = p + 1 < input.size() ? input[p + 1] : 0;
    if ((next >= 'A' && next <= 'Z') || (next >= 'a' && next <= 'z')) {
      replaced = input;
      for (const Replacement& r : kWordOperators) ReplaceAll(replaced, r.from, r.to);
      input = replaced;
      break;
    }
  }

  // Decimal comma, blanks around every sign, and points that do not follow a digit become "0.".
  char* o = out;
  char previous = 0;  // previous character of the text with blanks around the signs
  bool first = true;
  for (char c : input) {
    if (c == ',') c = '.';
    switch (c) {
      case '-':
      case '+':
        *o++ = ' ';
        *o++ = c;
        *o++ = ' ';
        previous = ' ';
        first = false;
        continue;
      case '.':
        if (first || previous < '0' || previous > '9') *o++ = '0';
        *o++ = '.';
        break;
      case '#':
        *o++ = '0';
        *o++ = '.';
        break;
      default:
        *o++ = c;
        break;
    }
    previous = c;
    first = false;
  }
  return o;
}

}  // namespace

FormulaRewrite FormulaRewriteOf(std::string_view text) {
  uint8_t most = 0;
  for (char c : text) {
    most |= kRewriteClasses[static_cast<unsigned char>(c)];
    if (most & 2) return FormulaRewrite::kFull;
  }
  return most ? FormulaRewrite::kSigns : FormulaRewrite::kNone;
}

std::string RewriteFormulaText(std::string_view text) {
  if (FormulaRewriteOf(text) == FormulaRewrite::kNone) return std::string(text);
  CRewrittenFormula rewritten;
  return std::string(rewritten.Rewrite(text));
}

std::string_view CRewrittenFormula::Rewrite(std::string_view text) {
  // No character becomes more than three.
  char* out = m_local;
  if (text.size() * 3 > sizeof m_local) {
    m_large = std::make_unique_for_overwrite<char[]>(text.size() * 3);
    out = m_large.get();
  }
  return std::string_view(out, static_cast<size_t>(RewriteInto(text, out) - out));
}
