/*
 * Finds the control word that names the group opening at `open`: the first word after the brace,
 * skipping blank text and a leading \* marker. Anything else, or no brace at `open`, gives an
 * empty view.
 */
#include "platform/rtfx/detail/RtfGroups.h"

namespace rtfx {

std::string_view GroupKeyword(std::string_view rtf, size_t open) {
  RtfTokenizer lexer(rtf, open);
  RtfToken t = lexer.Next();
  if (t.type != RtfToken::kOpen) return {};
  t = lexer.Next();
  while (t.type == RtfToken::kText && rtf.substr(t.begin, t.end - t.begin).find_first_not_of(" \r\n") ==
                                          std::string_view::npos)
    t = lexer.Next();
  if (t.type == RtfToken::kSymbol && rtf.substr(t.begin, t.end - t.begin) == "\\*") t = lexer.Next();
  return t.type == RtfToken::kWord ? t.word : std::string_view();
}

}  // namespace rtfx
