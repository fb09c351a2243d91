// The rewrite of a formula text before evaluation: Fortran-style word operators (".LT." -> "<", in the order of
// their table, each over the whole text), decimal comma, blanks around every sign, and a point that follows
// no digit becomes "0." ('#' as well).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

// What the rewrite changes in a text.
enum class FormulaRewrite {
  kNone,
  kSigns,  // only blanks around the signs '+' and '-'
  kFull,
};
FormulaRewrite FormulaRewriteOf(std::string_view text);

std::string RewriteFormulaText(std::string_view text);

// Room for the rewrite of a text, on the stack when the text is short.
class CRewrittenFormula {
 public:
  CRewrittenFormula() = default;
  CRewrittenFormula(const CRewrittenFormula&) = delete;
  CRewrittenFormula& operator=(const CRewrittenFormula&) = delete;

  // The rewrite of the text, kept until this object goes or rewrites again.
  std::string_view Rewrite(std::string_view text);

 private:
  char m_local[256];
  std::unique_ptr<char[]> m_large;
};
