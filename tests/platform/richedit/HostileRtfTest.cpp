// Hostile RTF through the whole round trip the editor makes (stream-in, stream-out, stream-in again): huge
// numbers, tables without end, tables of fonts and styles without end, notes without end, words and escapes
// cut by the end of the input. Each reads to a bounded document whose RTF is no larger than a fixed multiple of the input and
// reads back to the same RTF. (The reader's own limits are in RtfReaderTest.)
#include <gtest/gtest.h>

#include <string>

#include "platform/richedit/RtfReader.h"
#include "platform/richedit/RtfWriter.h"
#include "tests/platform/richedit/RichTextTestSupport.h"

namespace {

using richtexttest::Read;

std::string Repeat(const std::string& s, int n) {
  std::string out;
  out.reserve(s.size() * static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

std::string Text(const richedit::RichDocument& d) {
  std::string text;
  for (const richedit::RichParagraph& p : d.paragraphs)
    for (const richedit::RichRun& r : p.runs)
      if (r.object.empty()) text += richedit::EncodeCp1252(r.text);
  return text;
}

TEST(HostileRtf, RoundTripsStayBoundedAndSettle) {
  const std::string huge = "99999999999999999999999999";
  const struct {
    const char* rule;
    std::string rtf;
    const char* text;  // the characters read, nullptr when they are not checked
  } cases[] = {
      {"numbers beyond every integer on formats",
       "{\\rtf1\\fs" + huge + " a\\fs-" + huge + " b\\up" + huge + " c\\li" + huge + "\\fi-" + huge + "\\sb" + huge +
           "\\sl-" + huge + " d\\par}",
       "abcd"},
      {"numbers beyond every integer on table rows",
       "{\\rtf1\\trowd\\trgaph" + huge + "\\trleft-" + huge + "\\trrh" + huge + "\\cellx" + huge + "\\cellx-" + huge +
           "\\pard\\intbl a\\cell b\\cell\\row c}",
       nullptr},
      {"a colour and a font number beyond every integer", "{\\rtf1{\\colortbl;\\red999\\green-5\\blue" + huge +
                                                             ";}\\cf" + huge + "\\f" + huge + " a\\highlight-1 b}",
       "ab"},
      {"100,000 cell edges in one row", "{\\rtf1\\trowd" + Repeat("\\cellx100", 100000) + "\\pard\\intbl a\\cell\\row b}",
       nullptr},
      {"100,000 cells in one row", "{\\rtf1\\trowd\\cellx100\\pard\\intbl " + Repeat("x\\cell ", 100000) + "\\row b}",
       nullptr},
      {"100,000 rows", "{\\rtf1" + Repeat("\\trowd\\cellx1000\\pard\\intbl x\\cell\\row ", 100000) + "\\pard b}", nullptr},
      {"tables nested 1,000 deep",
       "{\\rtf1\\pard\\intbl " + Repeat("\\itap2 a\\nestcell{\\*\\nesttableprops\\trowd\\cellx100\\nestrow}", 1000) +
           "\\cell\\row b}",
       nullptr},
      {"cells and rows without a table", "{\\rtf1 a\\cell b\\row c\\nestcell d\\nestrow e}", nullptr},
      {"a font table of 100,000 fonts",
       "{\\rtf1{\\fonttbl" + Repeat("{\\f7\\fcharset2 Symbol;}{\\f8 Arial;}", 50000) + "}\\f7 a\\f8 b}", "ab"},
      {"a font name of a megabyte", "{\\rtf1{\\fonttbl{\\f0 " + std::string(1 << 20, 'A') + ";}}\\f0 a}", "a"},
      {"a style sheet of 100,000 headings",
       "{\\rtf1{\\stylesheet" + Repeat("{\\s1 heading 1;}", 100000) + "}\\pard\\s1 a\\par b}", "ab"},
      {"a control word of 100,000 letters", "{\\rtf1 a\\" + std::string(100000, 'x') + " b}", "ab"},
      {"\\uc skipping more than the input holds", "{\\rtf1 a\\uc" + huge + "\\u228 bcd}", "a\xE4"},
      {"\\uc negative", "{\\rtf1 a\\uc-5\\u228 bcd}", nullptr},
      {"an escape cut by the input's end", "{\\rtf1 a\\'4", nullptr},
      {"a backslash at the input's end", "{\\rtf1 a\\", "a"},
      {"NUL bytes inside the text", std::string("{\\rtf1 a\0b\0\\par c}", 19), nullptr},
      {"100,000 empty paragraphs", "{\\rtf1 " + Repeat("\\par", 100000) + "}", nullptr},
      {"100,000 format switches between characters", "{\\rtf1 " + Repeat("\\b x\\b0\\i y\\i0 ", 100000) + "}", nullptr},
      {"a field that nests 10,000 deep",
       "{\\rtf1 " + Repeat("{\\field{\\*\\fldinst x}{\\fldrslt ", 10000) + "r" + std::string(20000, '}') + "}", nullptr},
      {"100,000 footnotes in one paragraph", "{\\rtf1 a" + Repeat("\\chftn{\\footnote\\chftn  n}", 100000) + "\\par b}",
       nullptr},
      {"notes nested 10,000 deep", "{\\rtf1 a" + Repeat("{\\footnote x", 10000) + std::string(10000, '}') + "b}", nullptr},
      {"100,000 headers, shapes and comments",
       "{\\rtf1" + Repeat("{\\header h}{\\shp{\\*\\shpinst{\\shptxt t}}}{\\*\\atnid J}{\\*\\annotation c}", 100000) + "b}",
       nullptr},
      {"a picture that holds another picture and \\bin",
       "{\\rtf1 a{\\pict\\pngblip{\\pict 00}\\bin4 }}}}b}", nullptr},
      {"a backslash line end before \\pict", std::string("{{\\\r\\pict}", 10), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    const richedit::RichDocument doc = Read(c.rtf);
    if (c.text) {
      EXPECT_EQ(Text(doc), c.text);
    }
    const std::string once = richedit::WriteRtf(doc);
    EXPECT_LE(once.size(), 16 * c.rtf.size() + 4096);
    const std::string twice = richedit::WriteRtf(Read(once));
    EXPECT_EQ(twice, once);
  }
}

}  // namespace
