// The files of the export library read by a real RTF reader (unrtf).
#include <gtest/gtest.h>

#include <string>

#include "RtfxTestSupport.h"
#include "platform/rtfx/rtfx.h"
#include "tests/support/Unrtf.h"

namespace {

using quvotest::FindUnrtf;
using quvotest::RunUnrtf;

std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

TEST(RtfxUnrtf, WrittenFilesReadBackInARealRtfReader) {
  const std::string unrtf = FindUnrtf();
  if (unrtf.empty()) QUVO_SKIP_OR_FAIL("unrtf is not installed");
  rtfxtest::TempEnv env;
  RTFX_BeginExport();
  ASSERT_TRUE(RTFX_StoredText("sets/Customer0", "Ingenieurbüro Muster {GmbH}", 0));
  ASSERT_TRUE(RTFX_StoredText("sets/Customer2", "Hauptstraße 1\\2", 0));
  rtfxtest::WriteHostFile(env.HostPath("temp.png"), rtfxtest::MakePngHeader(8, 8));

  const char options[] = "nologo\0Name=QX-\\i Q\\i0 uvo\0Titel=Quvo\0Version=V 1.00\0";
  const double widths[2] = {6, 10};
  ASSERT_TRUE(RTFX_StartDocument(env.WinPath("out.rtf").c_str(), 0, 1, 3, options, sizeof options));
  ASSERT_TRUE(RTFX_AppendTitledText(-2, "\\b Lastannahmen"));
  ASSERT_TRUE(RTFX_StartTable(2, widths));
  ASSERT_TRUE(RTFX_BeginTableBody(0));
  ASSERT_TRUE(RTFX_AppendText("\\ql Spannweite"));
  ASSERT_TRUE(RTFX_AppendText("\\ql\\cf2 l = 4.50\\cf1  m"));
  ASSERT_TRUE(RTFX_AppendText("\\ql Gr\xf6\xdf" "e}"));  // a stray brace cannot break the table
  ASSERT_TRUE(RTFX_AppendText("\\ql q = 2.00 kN/m"));
  ASSERT_TRUE(RTFX_EndTable());
  ASSERT_TRUE(RTFX_AppendPicture(env.WinPath("temp.png").c_str(), 0, 2, 2));
  ASSERT_TRUE(RTFX_AppendRtf("{\\page}"));
  ASSERT_TRUE(RTFX_AppendTitledText(0, "Nachweis erf\xfcllt"));
  ASSERT_TRUE(RTFX_Finish(0));

  const std::string rtfHost = env.HostPath("out.rtf");
  ASSERT_EQ(RunUnrtf(unrtf, "--text", rtfHost, env.HostPath("out.txt")), 0);
  const std::string text = rtfxtest::ReadHostFile(env.HostPath("out.txt"));
  // unrtf gives the text in code page 1252 or, depending on its version, in UTF-8.
  struct Expected {
    std::string cp1252, utf8;
  } expectedTexts[] = {
      {"Lastannahmen", "Lastannahmen"},
      {"Spannweite\tl = 4.50 m", "Spannweite\tl = 4.50 m"},
      {"Größe\tq = 2.00 kN/m", Utf8(u8"Größe\tq = 2.00 kN/m")},
      {"Nachweis erfüllt", Utf8(u8"Nachweis erfüllt")},
  };
  for (const Expected& e : expectedTexts) {
    EXPECT_TRUE(text.find(e.cp1252) != std::string::npos || text.find(e.utf8) != std::string::npos)
        << "missing: " << e.utf8 << "\n" << text;
  }
  EXPECT_LT(text.find("Lastannahmen"), text.find("Spannweite"));
  // unrtf leaves page headers out: the customer lines and options are read from the header group.
  EXPECT_EQ(rtfxtest::PlainText(rtfxtest::GroupOf(rtfxtest::ReadHostFile(env.HostPath("out.rtf")), "\\header")),
            "Ingenieurbüro Muster {GmbH}\nHauptstraße 1\\2\nQX-Quvo\tQuvo\tV 1.00\n");

  // The page break: unrtf's HTML output marks it with a rule, between the table and the last text.
  ASSERT_EQ(RunUnrtf(unrtf, "--html", rtfHost, env.HostPath("out.html")), 0);
  const std::string html = rtfxtest::ReadHostFile(env.HostPath("out.html"));
  const size_t rule = html.find("<hr>");
  ASSERT_NE(rule, std::string::npos) << html;
  EXPECT_LT(html.find("q = 2.00 kN/m"), rule);
  EXPECT_GT(html.find("Nachweis"), rule);
}

// A printable output under the shipped template, with the document's tables merged into the template's:
// Greek letters of the Symbol font, the formula colour, pictures of every kind and tables back to back.
TEST(RtfxUnrtf, ShippedTemplateOutputReadsBack) {
  const std::string unrtf = FindUnrtf();
  if (unrtf.empty()) QUVO_SKIP_OR_FAIL("unrtf is not installed");
  rtfxtest::TempEnv env;
  RTFX_BeginExport();
  rtfxtest::WriteHostFile(env.HostPath("Standard Vorlage.rtf"), rtfxtest::ReadHostFile(RTFX_SHIPPED_TEMPLATE));
  rtfxtest::WriteHostFile(env.HostPath("temp.bmp"), rtfxtest::MakeBmp(4, 4));
  rtfxtest::WriteHostFile(env.HostPath("temp.wmf"), rtfxtest::MakeWmf(0, 0, 1000, 1000, 1000));

  rtfx::HeaderTables merged;
  ASSERT_TRUE(rtfx::ReadTemplateTables(rtfx::TemplatePath(), merged));
  ASSERT_NE(merged.fonts.find("{\\f3\\ftech\\fprq2\\fcharset2 Symbol;}"), std::string::npos) << merged.fonts;
  ASSERT_EQ(merged.colors, "{\\colortbl ;\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red96\\green96\\blue96;}");
  merged.colors.insert(merged.colors.size() - 1, "\\red7\\green13\\blue255;");  // the formula colour: 4
  const double widths[2] = {6, 10};
  const char options[] = "nologo\0Name=QX-\\i Q\\i0 uvo\0Titel=Quvo\0Version=V 1.00\0";

  ASSERT_TRUE(rtfx::SetBodyTables(merged));
  ASSERT_TRUE(RTFX_StartDocument(env.WinPath("out.rtf").c_str(), 0, 1, 2, options, sizeof options));
  ASSERT_TRUE(RTFX_AppendRtf("\\pard\\plain\\f0\\fs20 Winkel \\cf4 \\f3 a\\f0  = 30\\cf1 , Durchmesser \\f3\\'c6\\f0  12\\par\n"));
  for (const char* name : {"b", "h"}) {  // two tables of one row each, back to back
    ASSERT_TRUE(RTFX_StartTable(2, widths));
    ASSERT_TRUE(RTFX_BeginTableBody(0));
    ASSERT_TRUE(RTFX_AppendText("\\ql Ma\xdf"));
    ASSERT_TRUE(RTFX_AppendText((std::string("\\ql\\cf2 ") + name + " = 2.50\\cf1  m").c_str()));
    ASSERT_TRUE(RTFX_EndTable());
  }
  ASSERT_TRUE(RTFX_AppendPicture(env.WinPath("temp.bmp").c_str(), 0, 1, 0));
  ASSERT_TRUE(RTFX_AppendPicture(env.WinPath("temp.wmf").c_str(), 0, 0, 0));
  ASSERT_TRUE(RTFX_AppendTitledText(0, "Ende"));
  ASSERT_TRUE(RTFX_Finish(0));

  const std::string rtfHost = env.HostPath("out.rtf");
  const std::string rtf = rtfxtest::ReadHostFile(rtfHost);
  EXPECT_EQ(rtfxtest::CountTables(rtf), 2);
  ASSERT_EQ(RunUnrtf(unrtf, "--text", rtfHost, env.HostPath("out.txt")), 0);
  const std::string text = rtfxtest::ReadHostFile(env.HostPath("out.txt"));
  size_t from = 0;
  for (const std::string& part : {std::string("Winkel"), std::string("Durchmesser"), std::string("b = 2.50 m"),
                                  std::string("h = 2.50 m"), std::string("Ende")}) {
    const size_t at = text.find(part, from);
    ASSERT_NE(at, std::string::npos) << part << "\n" << text;
    from = at;
  }
  EXPECT_NE(text.find("picture dimensions are 4 by 4"), std::string::npos) << text;
  EXPECT_NE(text.find("WMF type is MM_ANISOTROPIC, picture dimensions are 2540 by 2540"), std::string::npos) << text;
  // The HTML output names the letters of the Symbol font and shows the formula colour.
  ASSERT_EQ(RunUnrtf(unrtf, "--html", rtfHost, env.HostPath("out.html")), 0);
  const std::string html = rtfxtest::ReadHostFile(env.HostPath("out.html"));
  EXPECT_NE(html.find("&alpha;"), std::string::npos) << html;
  EXPECT_NE(html.find("#070dff"), std::string::npos) << html;
}

}  // namespace
