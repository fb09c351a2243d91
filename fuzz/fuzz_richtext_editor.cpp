// Arbitrary bytes as a sequence of edits of the editing engine over a document with a table: after each edit
// positions agree with the document and no table ends it; undoing every step gives back the first document
// byte for byte, and redoing them the last.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/richedit/RichEditor.h"
#include "platform/richedit/RtfReader.h"
#include "platform/richedit/RtfWriter.h"

namespace {

const char* const kStarts[] = {
    ("{\\rtf1 Pos. 1\\par\\trowd\\cellx100\\cellx200\\pard\\intbl ab\\par c\\cell d\\cell\\row\\trowd\\cellx100"
     "\\pard\\intbl e\\cell\\row\\pard\\b f\\b0 g\\par}"),
    "{\\rtf1\\trowd\\cellx100\\pard\\intbl x\\cell\\row\\pard}",
    "{\\rtf1 a\\par\\par b{\\pict 01}c}",
};
const char* const kPieces[] = {
    "{\\rtf1\\trowd\\cellx100\\cellx200\\pard\\intbl p\\cell q\\cell\\row\\pard r}",
    "{\\rtf1 s\\par t}",
    "{\\rtf1\\trowd\\cellx100\\pard\\intbl u\\cell\\row}",
};

void Check(const richedit::RichEditor& e) {
  const richedit::RichDocument& d = e.Document();
  FUZZ_CHECK(e.Length() == d.Length());
  FUZZ_CHECK(!d.paragraphs.back().inTable);
  size_t pos = 0;
  for (size_t p = 0; p < d.paragraphs.size(); ++p) {
    FUZZ_CHECK(e.ParagraphStart(p) == pos);
    FUZZ_CHECK(e.ParagraphOf(pos) == p);
    pos += d.paragraphs[p].Length() + 1;
  }
  FUZZ_CHECK(e.Selection().Max() <= e.Length());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const richedit::RichCharFormat base;
  richedit::RichEditor e(richedit::ReadRtf(kStarts[data[0] % 3], base, richedit::kAlignLeft));
  const std::string first = richedit::WriteRtf(e.Document());
  size_t i = 1;
  int steps = 0;
  // Fewer edits than the undo history holds, so that undoing all of them reaches the first document.
  while (i + 3 <= size && steps < 90) {
    const uint8_t op = data[i];
    const size_t len = e.Length();
    const size_t a = data[i + 1] % (len + 1), b = data[i + 2] % (len + 1);
    i += 3;
    ++steps;
    switch (op % 10) {
      case 0: e.SetSelection(a, b); break;
      case 1: e.Type(U"x\r\t\v\u00e4"[op / 10 % 5]); break;
      case 2: e.DeleteBackward(op & 0x80); break;
      case 3: e.DeleteForward(op & 0x80); break;
      case 4: e.Replace(a < b ? a : b, a < b ? b : a, richedit::ReadRtf(kPieces[op / 10 % 3], base, 0)); break;
      case 5: e.ReplaceText(a < b ? a : b, a < b ? b : a, U"1\r\n2"); break;
      case 6: {
        richedit::RichCharFormat f;
        f.bold = op & 0x10;
        f.size = 20 + (op & 0x20);
        e.SetCharFormat(a, b, f, richedit::kCharBold | richedit::kCharSize);
        break;
      }
      case 7: {
        richedit::RichParaFormat f;
        f.align = op / 10 % 4;
        f.numbering = op / 40 % 7;
        e.SetParaFormat(a, b, f, richedit::kParaAlign | richedit::kParaNumbering);
        break;
      }
      case 8: e.Undo(); break;
      default: e.Redo(); break;
    }
    Check(e);
    if (i < size && data[i] == 0xFF) {  // a find now and then
      e.Find(U"a", a, b, {bool(op & 1), bool(op & 2), bool(op & 4)});
      ++i;
    }
  }
  while (e.Redo()) Check(e);
  const std::string last = richedit::WriteRtf(e.Document());
  while (e.Undo()) Check(e);
  FUZZ_CHECK(richedit::WriteRtf(e.Document()) == first);
  while (e.Redo()) Check(e);
  FUZZ_CHECK(richedit::WriteRtf(e.Document()) == last);
  return 0;
}
