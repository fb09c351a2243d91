#include "document/editor/TextAlignment.h"

#include <algorithm>

namespace {

// The runs of agreeing characters that close a changed piece, longest first: a long run keeps a repeated
// text ("[kN]") from closing a piece early; the shorter one then finds the changes inside a piece that held
// several close together.
constexpr size_t kRuns[] = {16, 4};
// How far (characters of both texts together) the end of a changed piece is looked for.
constexpr size_t kReach = 1024;

// Whether the texts agree from a[i] and b[j] on `run` characters, or up to both their ends.
bool AgreeAt(std::string_view a, size_t i, std::string_view b, size_t j, size_t run) {
  const size_t restA = a.size() - i, restB = b.size() - j;
  if (restA < run || restB < run) return restA == restB && a.substr(i) == b.substr(j);
  return a.compare(i, run, b, j, run) == 0;
}

}  // namespace

CTextAlignment::CTextAlignment(std::string_view before, std::string_view after) : m_beforeLength(before.size()) {
  Align(before, after, 0, 0, 0);
}

// Records the changed pieces of a (at offset beforeAt of the original) against b (at afterAt).
void CTextAlignment::Align(std::string_view a, std::string_view b, size_t beforeAt, size_t afterAt, size_t level) {
  const size_t run = kRuns[level];
  size_t i = 0, j = 0;
  for (;;) {
    while (i < a.size() && j < b.size() && a[i] == b[j]) ++i, ++j;
    if (i == a.size() && j == b.size()) return;
    // The nearest place after which both agree closes the piece; among equally near ones, new text before
    // the old one's end.
    size_t lengthA = a.size() - i, lengthB = b.size() - j;
    bool closed = false;
    for (size_t reach = 1; reach <= kReach && !closed; ++reach) {
      for (size_t x = 0; x <= reach; ++x) {
        const size_t y = reach - x;
        if (i + x > a.size() || j + y > b.size()) continue;
        if (AgreeAt(a, i + x, b, j + y, run)) {
          lengthA = x;
          lengthB = y;
          closed = true;
          break;
        }
      }
    }
    if (!closed) {
      // No place within reach: the piece runs up to the texts' common end.
      while (lengthA > 0 && lengthB > 0 && a[i + lengthA - 1] == b[j + lengthB - 1]) --lengthA, --lengthB;
    }
    if (level + 1 < std::size(kRuns) && lengthA > 0 && lengthB > 0)
      Align(a.substr(i, lengthA), b.substr(j, lengthB), beforeAt + i, afterAt + j, level + 1);
    else
      m_changes.push_back(Change{beforeAt + i, lengthA, afterAt + j, lengthB});
    i += lengthA;
    j += lengthB;
  }
}

long CTextAlignment::Map(long offset) const {
  const size_t at = static_cast<size_t>(std::clamp<long>(offset, 0, static_cast<long>(m_beforeLength)));
  // The last piece that starts before the offset.
  auto next = std::lower_bound(m_changes.begin(), m_changes.end(), at,
                               [](const Change& c, size_t offset) { return c.before < offset; });
  if (next == m_changes.begin()) return static_cast<long>(at);
  const Change& c = *std::prev(next);
  if (at < c.before + c.beforeLength) return static_cast<long>(c.after + std::min(at - c.before, c.afterLength));
  return static_cast<long>(at - (c.before + c.beforeLength) + c.after + c.afterLength);
}
