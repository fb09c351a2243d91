// Where the characters of a text went when it was rewritten in places: the calculation changes results, error
// marks and hidden parts of the document and keeps the text around them, so a caret or a selection can follow
// the characters it stood between.
//
// The two texts are walked side by side; where they differ, the nearest place where they agree again on a run
// of characters (or up to both ends) closes the changed piece, which is then aligned again with shorter runs.
// A piece that agrees nowhere within a bound ends where the texts' common end begins. The work grows with the
// texts' length and the square of each changed piece's length.
#pragma once

#include <string_view>
#include <vector>

class CTextAlignment {
 public:
  CTextAlignment(std::string_view before, std::string_view after);

  // The offset in the rewritten text of an offset of the original. An offset between unchanged characters
  // keeps its neighbours; one at the start of a changed piece stays at its start, one at its end at its end,
  // one inside keeps its distance from the start as far as the new piece reaches. Offsets outside the
  // original are clamped to it.
  long Map(long offset) const;

 private:
  struct Change {
    size_t before = 0, beforeLength = 0;  // the piece in the original
    size_t after = 0, afterLength = 0;    // what took its place
  };
  void Align(std::string_view before, std::string_view after, size_t beforeAt, size_t afterAt, size_t run);

  std::vector<Change> m_changes;  // in text order
  size_t m_beforeLength = 0;
};
