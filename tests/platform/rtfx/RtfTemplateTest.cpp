// The header from the template document: merged tables, placeholders, page setup, the body's tables, and
// the shipped template in the test installation.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "RtfxTestSupport.h"
#include "platform/rtfx/detail/RtfTables.h"
#include "platform/rtfx/rtfx.h"
#include "platform/win/errhandlingapi.h"
#include "platform/win/pathmap.h"
#include "platform/win/winplat_files.h"
#include "platform/win/winplat_modules.h"
#include "tests/support/Programs.h"

namespace {

using rtfx::RtfTable;
using rtfx::TableKind;
using rtfxtest::GroupOf;
using rtfxtest::PlainText;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The key of the header's entry of a number ("symbol", "7,13,255", ...); empty when there is none.
std::string FontKey(const std::string& rtf, int number) {
  const RtfTable table = RtfTable::Parse(TableKind::kFonts, GroupOf(rtf, "\\fonttbl"));
  const int i = table.FindNumber(number);
  return i < 0 ? "" : table.Entries()[i].key;
}
std::string ColorKey(const std::string& rtf, int number) {
  const RtfTable table = RtfTable::Parse(TableKind::kColors, GroupOf(rtf, "\\colortbl"));
  return number >= 0 && number < static_cast<int>(table.Entries().size()) ? table.Entries()[number].key : "";
}

class RtfTemplate : public ::testing::Test {
 protected:
  void SetUp() override { RTFX_BeginExport(); }
  void TearDown() override { RTFX_BeginExport(); }

  void UseTemplate(const std::string& rtf) {
    rtfxtest::WriteHostFile(env.HostPath("vorlage.rtf"), rtf);
    ASSERT_TRUE(RTFX_StoredText("sets/Vorlage", env.WinPath("vorlage.rtf").c_str(), 0));
  }

  // Starts a document (after `beforeStart`), runs `items` and returns the file written.
  std::string Export(const std::function<void()>& items, const std::function<void()>& beforeStart = nullptr,
                     int firstPage = 1, const char* options = "nologo\0", int cbOptions = 8) {
    RTFX_BeginExport();
    if (beforeStart) beforeStart();
    EXPECT_TRUE(RTFX_StartDocument(env.WinPath("out.rtf").c_str(), 0, 1, firstPage, options, cbOptions));
    items();
    EXPECT_TRUE(RTFX_Finish(0));
    const std::string rtf = rtfxtest::ReadHostFile(env.HostPath("out.rtf"));
    EXPECT_TRUE(rtfxtest::BracesBalanced(rtf));
    return rtf;
  }

  rtfxtest::TempEnv env;
};

const char kOptions[] = "nologo\0Name=QX-\\i Q\\i0 uvo\0Titel=<<Version>>\0Version=V 2.10\0";

TEST_F(RtfTemplate, PlaceholdersPageSetupAndOnlyTheFirstSection) {
  UseTemplate(
      "{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}}"
      "\\paperw16838\\paperh11906\\landscape\\margl1000\\margr838\\deftab567\n"
      "\\sectd\\headery400\\titlepg"
      "{\\header\\pard\\plain <<Customer>>|<<Customer0>>|<<Customer1>>|<<Customer3>>\\par"
      "\\pard <<Name>>\\tab <<Titel>>\\tab <<Version>>\\tab <<Foo>> <<Customer9>> <<Name\\par}"
      "{\\footer\\pard\\plain Blatt {\\field{\\*\\fldinst PAGE }{\\fldrslt 1}}\\par}"
      "\\pard Text der Vorlage\\par\\sect\\sectd{\\header\\pard Zweiter Abschnitt\\par}\\pard x\\par}");
  ASSERT_TRUE(RTFX_StoredText("sets/Customer0", "Ingenieurb\xfcro {A}", 0));
  ASSERT_TRUE(RTFX_StoredText("sets/Customer1", "", 0));
  ASSERT_TRUE(RTFX_StoredText("sets/Customer3", "Stra\xdf" "e 1", 0));
  const std::string rtf = Export([] { RTFX_AppendText("Rumpf"); }, nullptr, 7, kOptions, sizeof kOptions);

  EXPECT_EQ(PlainText(GroupOf(rtf, "\\header")),
            "Ingenieurb\xfcro {A}\nStra\xdf" "e 1|Ingenieurb\xfcro {A}||Stra\xdf" "e 1\n"
            "QX-Quvo\t<<Version>>\tV 2.10\t<<Foo>> <<Customer9>> <<Name\n");
  EXPECT_TRUE(Contains(GroupOf(rtf, "\\header"), "{QX-\\i Q\\i0 uvo}"));
  EXPECT_EQ(PlainText(GroupOf(rtf, "\\footer")), "Blatt 1\n");
  for (const char* word : {"\\deff1", "\\paperw16838\\paperh11906\\margl1000\\margr838\\margt1134\\margb1134\\deftab567"
                           "\\landscape", "\\sectd\\headery400\\footery567\\titlepg\\pgnstarts7\\pgnrestart"})
    EXPECT_TRUE(Contains(rtf, word)) << word;
  for (const char* absent : {"Text der Vorlage", "Zweiter Abschnitt"}) EXPECT_FALSE(Contains(rtf, absent)) << absent;
  EXPECT_TRUE(Contains(rtf, "Rumpf\\par"));

  // A template without a page header: the built-in one, its tab stops on the template's text width.
  UseTemplate("{\\rtf1\\paperw12000\\margl1000\\margr1000{\\footer\\pard F\\par}\\pard x\\par}");
  const std::string plain = Export([] {}, nullptr, 1, kOptions, sizeof kOptions);
  EXPECT_TRUE(Contains(GroupOf(plain, "\\header"), "\\tqc\\tx5000\\tqr\\tx10000"));
  EXPECT_EQ(PlainText(GroupOf(plain, "\\header")), "Ingenieurb\xfcro {A}\nStra\xdf" "e 1\nQX-Quvo\t<<Version>>\tV 2.10\n");
  EXPECT_EQ(PlainText(GroupOf(plain, "\\footer")), "F\n");
}

// The variable-list conversion writes colour 2 for formulas and colour 1 for units: both hold under a
// template whose colour table differs; the template's own references follow its colours.
TEST_F(RtfTemplate, TemplateColoursGoBehindBlackAndBlue) {
  const std::string tmpl =
      "{\\rtf1{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;\\red0\\green128\\blue0;}"
      "{\\stylesheet{\\f0\\fs22 Normal;}{\\s1\\cf1\\b\\fs32\\sbasedon0 heading 1;}}"
      "{\\header\\pard\\cf1 rot \\cf2 blau \\cf3 gr\\'fcn\\par}\\pard x\\par}";
  UseTemplate(tmpl);
  const std::string rtf = Export([] {
    RTFX_AppendTitledText(-2, "Lasten");
    const double widths[2] = {6, 10};
    RTFX_StartTable(2, widths);
    RTFX_BeginTableBody(0);
    RTFX_AppendText("\\ql Breite");
    RTFX_AppendText("\\ql\\cf2 b = 2.50\\cf1  m");
    RTFX_EndTable();
    RTFX_AppendTitledText(0, "Text");
  });
  EXPECT_EQ(GroupOf(rtf, "\\colortbl"),
            "{\\colortbl ;\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}");
  EXPECT_TRUE(Contains(GroupOf(rtf, "\\header"), "\\cf3 rot \\cf2 blau \\cf4 gr\\'fcn"));
  EXPECT_TRUE(Contains(rtf, "{\\s1\\cf3\\b\\fs32\\sbasedon0 heading 1;}"));
  // Items take the template's styles: headings its "heading 1", texts and cells its style 0.
  EXPECT_TRUE(Contains(rtf, "{\\pard\\plain\\s1\\cf3\\b\\fs32\\keepn Lasten\\par}"));
  EXPECT_TRUE(Contains(rtf, "\\pard\\intbl\\plain\\f0\\fs22 \\ql\\cf2 b = 2.50\\cf1  m\\cell"));
  EXPECT_TRUE(Contains(rtf, "{\\pard\\plain\\f0\\fs22 Text\\par}"));

  rtfx::HeaderTables tables;
  ASSERT_TRUE(rtfx::ReadTemplateTables(rtfx::TemplatePath(), tables));
  EXPECT_EQ(tables.colors, GroupOf(rtf, "\\colortbl"));
  EXPECT_EQ(tables.styles, GroupOf(rtf, "\\stylesheet"));
  EXPECT_EQ(tables.fonts, GroupOf(rtf, "\\fonttbl"));

  // A template that cannot be read, or is no RTF: the built-in tables.
  for (const char* unreadable : {"missing.rtf", "plain.txt"}) {
    rtfxtest::WriteHostFile(env.HostPath("plain.txt"), "Vorlage ohne RTF");
    EXPECT_FALSE(rtfx::ReadTemplateTables(env.WinPath(unreadable), tables)) << unreadable;
    EXPECT_EQ(tables.colors, "{\\colortbl ;\\red0\\green0\\blue0;\\red0\\green0\\blue255;}");
    EXPECT_TRUE(Contains(tables.fonts, "{\\f3\\ftech\\fcharset2 Symbol;}"));
  }
}

// The printable output of a document gives the tables its body is numbered by: the header keeps them, adds
// what the template's header and footer and the items need, and renumbers those.
TEST_F(RtfTemplate, BodyTablesAreKeptAndTheTemplateMapsIntoThem) {
  UseTemplate(
      "{\\rtf1{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fmodern Courier New;}}"
      "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue0;}"
      "{\\header\\pard\\f1\\cf1 Rot <<Name>>\\par}\\pard x\\par}");
  // Numbered by the document's own tables (Arial, Symbol; the formula colour): Symbol and the formula
  // colour are no entries of the template.
  rtfx::HeaderTables body;
  body.fonts = "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\ftech\\fcharset2 Symbol;}}";
  body.colors = "\\colortbl ;\\red7\\green13\\blue255;\\red0\\green0\\blue0;}";  // as a table writer gives it
  const char kBody[] = "\\pard\\plain\\f0 Winkel \\cf1 x = {\\f1 a}\\f1 b\\f0 \\cf2  = 30\\par\n";
  const std::string rtf = Export(
      [&] {
        RTFX_AppendRtf(kBody);
        RTFX_AppendText("\\cf2 blau\\cf1  schwarz");
      },
      [&] { ASSERT_TRUE(rtfx::SetBodyTables(body)); }, 1, kOptions, sizeof kOptions);
  EXPECT_EQ(GroupOf(rtf, "\\fonttbl"),
            "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\ftech\\fcharset2 Symbol;}{\\f2\\froman Times New "
            "Roman;}{\\f3\\fmodern Courier New;}}");
  EXPECT_EQ(GroupOf(rtf, "\\colortbl"),
            "{\\colortbl ;\\red7\\green13\\blue255;\\red0\\green0\\blue0;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}");
  EXPECT_TRUE(Contains(rtf, kBody));  // the body as given
  EXPECT_EQ(FontKey(rtf, 1), "symbol");
  EXPECT_EQ(ColorKey(rtf, 1), "7,13,255");
  EXPECT_TRUE(Contains(GroupOf(rtf, "\\header"), "\\f3\\cf3 Rot {QX-\\i Q\\i0 uvo}"));
  // Items: colour 2 pure blue, colour 1 black, wherever the header holds them.
  EXPECT_TRUE(Contains(rtf, "\\cf4 blau\\cf2  schwarz\\par"));

  // Body tables go with the export they are given in, and not while a document is open.
  ASSERT_TRUE(RTFX_BeginExport());
  ASSERT_TRUE(rtfx::SetBodyTables(body));
  ASSERT_TRUE(RTFX_BeginExport());
  ASSERT_TRUE(RTFX_StartDocument(env.WinPath("x.rtf").c_str(), 0, 1, 1, "nologo\0", 8));
  EXPECT_FALSE(rtfx::SetBodyTables(body));
  ASSERT_TRUE(RTFX_Finish(0));
  EXPECT_EQ(ColorKey(rtfxtest::ReadHostFile(env.HostPath("x.rtf")), 1), "0,0,0");
}

// The shipped template with a document's merged tables: the template's tables extended by the formula
// colour, the customer lines and options in its header, page numbers from the first page.
TEST_F(RtfTemplate, ShippedTemplateHeaderWithTheDocumentsEntries) {
  rtfxtest::WriteHostFile(env.HostPath("Standard Vorlage.rtf"), rtfxtest::ReadHostFile(RTFX_SHIPPED_TEMPLATE));
  ASSERT_TRUE(RTFX_StoredText("sets/Customer0", "Ingenieurb\xfcro Muster", 0));
  ASSERT_TRUE(RTFX_StoredText("sets/Customer1", "Hauptstra\xdf" "e 1", 0));
  ASSERT_EQ(rtfx::TemplatePath(), env.WinPath("Standard Vorlage.rtf"));

  rtfx::HeaderTables merged;
  ASSERT_TRUE(rtfx::ReadTemplateTables(rtfx::TemplatePath(), merged));
  const RtfTable fonts = RtfTable::Parse(TableKind::kFonts, merged.fonts);
  const int symbol = fonts.Entries()[fonts.Find("symbol")].number;
  ASSERT_EQ(merged.colors.back(), '}');
  const int formula = static_cast<int>(RtfTable::Parse(TableKind::kColors, merged.colors).Entries().size());
  merged.colors.insert(merged.colors.size() - 1, "\\red7\\green13\\blue255;");
  const std::string body = "\\pard\\plain\\f0\\fs20 \\cf" + std::to_string(formula) + " \\f" + std::to_string(symbol) +
                           " a\\f0  = 30, \\f" + std::to_string(symbol) + " \\'c6\\f0  = 12\\cf1  mm\\par\n";
  const char options[] = "nologo\0Name=QX-\\i Q\\i0 uvo\0Titel=Quvo\0Version=V 2.10\0";
  const std::string rtf =
      Export([&] { RTFX_AppendRtf(body.c_str()); }, [&] { rtfx::SetBodyTables(merged); }, 5, options, sizeof options);

  EXPECT_EQ(GroupOf(rtf, "\\colortbl"), merged.colors);
  EXPECT_EQ(GroupOf(rtf, "\\fonttbl"), merged.fonts);
  EXPECT_EQ(ColorKey(rtf, formula), "7,13,255");
  EXPECT_EQ(ColorKey(rtf, 1), "0,0,0");
  EXPECT_EQ(ColorKey(rtf, 2), "0,0,255");
  EXPECT_TRUE(Contains(rtf, body));
  EXPECT_EQ(PlainText(GroupOf(rtf, "\\header")), "Ingenieurb\xfcro Muster\nHauptstra\xdf" "e 1\nQX-Quvo\tQuvo\tV 2.10\n");
  EXPECT_TRUE(Contains(GroupOf(rtf, "\\footer"), "{\\field{\\*\\fldinst PAGE }"));
  EXPECT_TRUE(Contains(rtf, "\\pgnstarts5\\pgnrestart"));
  for (const char* style : {"Normal;}", "heading 1;}", "heading 2;}", "heading 3;}"})
    EXPECT_TRUE(Contains(GroupOf(rtf, "\\stylesheet"), style)) << style;
}

// Templates are outside input: broken or hostile ones still give a well-formed document in code page 1252.
TEST_F(RtfTemplate, BrokenTemplatesGiveWellFormedOutput) {
  const std::string cases[] = {
      "{\\rtf1{\\header\\pard offen",
      "{\\rtf1{\\fonttbl{\\f0 Arial;{\\f1 Symbol",
      "{\\rtf1{\\colortbl ;\\red0{\\green",
      "{\\rtf1{\\stylesheet{\\s1\\cf99999999999 x}}}{\\s0 y;}",
      "{\\rtf1\\paperw99999999999\\margl-5{\\footer\\bin99999 {{{}",
      "{\\rtf1" + std::string(20000, '{') + "\\header",
      "{\\rtf1{\\header}}}}}\\'zz\\",
      "{\\rtf1{\\fonttbl{\\f0 \xe4rial;}}{\\header\\pard \xfc<<Name>><<>><<<<Titel>>>>\\par}}",
      "{\\rtf1{\\fonttbl}{\\colortbl}{\\stylesheet}{\\header{\\*\\x}}}",
      // Binary data is not text: a placeholder and braces in it stay as they are.
      "{\\rtf1{\\header\\pard A{\\*\\x\\bin10 <<Name>>}{}\\par}}",
      // Binary data in the style the items take is no formatting: the items' texts stay text.
      "{\\rtf1{\\stylesheet{\\ql\\f0\\bin40 " + std::string(40, 'a') + " Normal;}}\\pard x\\par}",
  };
  for (const std::string& tmpl : cases) {
    SCOPED_TRACE(tmpl.substr(0, 60));
    UseTemplate(tmpl);
    const std::string rtf =
        Export([] { RTFX_AppendText("\\cf2 x\\cf1  y"); }, nullptr, 1, kOptions, sizeof kOptions);
    EXPECT_TRUE(rtfxtest::BracesBalanced(rtf));
    for (unsigned char c : rtf) ASSERT_LT(c, 128) << "8-bit byte in the output";
    EXPECT_EQ(ColorKey(rtf, 1), "0,0,0");
    EXPECT_EQ(ColorKey(rtf, 2), "0,0,255");
    EXPECT_TRUE(Contains(rtf, "x\\cf1  y\\par"));
  }
}

// A FIFO named as the template is refused as a missing template is, and nothing waits for a program at
// its other end: the export runs in a child that an alarm kills should it block.
TEST_F(RtfTemplate, AFifoAsTemplateIsRefusedWithoutBlocking) {
  auto exportTo = [this](const std::string& name) {
    return quvotest::RunInChild(10, [&] {
      RTFX_BeginExport();
      const bool ok = RTFX_StartDocument(env.WinPath(name).c_str(), 0, 1, 1, kOptions, sizeof kOptions) &&
                      RTFX_AppendText("\\cf2 x\\cf1  y") && RTFX_Finish(0);
      return ok ? 0 : 1;
    });
  };
  ASSERT_TRUE(RTFX_StoredText("sets/Vorlage", env.WinPath("vorlage.rtf").c_str(), 0));
  ASSERT_EQ(exportTo("missing.rtf"), 0);
  ASSERT_EQ(mkfifo(env.HostPath("vorlage.rtf").c_str(), 0600), 0);
  const int status = exportTo("fifo.rtf");
  ASSERT_EQ(status, 0) << (status < 0 ? "blocked on the FIFO" : "failed");
  const std::string rtf = rtfxtest::ReadHostFile(env.HostPath("fifo.rtf"));
  EXPECT_TRUE(Contains(rtf, "x\\cf1  y\\par"));
  EXPECT_EQ(rtf, rtfxtest::ReadHostFile(env.HostPath("missing.rtf")));
}

// A template that is there but cannot be read (over the limit of a template, or reading longer than its size
// says) gives the built-in layout and is told with its path and why; one that is read or missing tells nothing.
TEST_F(RtfTemplate, ATemplateThatCannotBeReadIsToldWithWhy) {
  rtfxtest::WriteHostFile(env.HostPath("large.rtf"), "{\\rtf1 }");
  std::filesystem::resize_file(env.HostPath("large.rtf"), winplat::LimitOf(winplat::FileKind::kTemplate).maxBytes + 1);
  std::filesystem::create_symlink("/proc/self/status", env.HostPath("status.rtf"));
  rtfxtest::WriteHostFile(env.HostPath("good.rtf"), "{\\rtf1 }");
  const struct {
    const char* name;
    const char* reason;   // in the user's language; empty: nothing to tell
    const char* english;  // for the host
  } cases[] = {
      {"large.rtf", "die Datei ist gr\xF6\xDF" "er als die 64 MB, die das System von einer Vorlage liest", "it is larger than the 64 MB the system reads of a template"},
      {"status.rtf", "die Datei liest sich l\xE4nger, als ihre Gr\xF6\xDF" "e angibt", "it reads longer than its size says"},
      {"good.rtf", "", ""},
      {"missing.rtf", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(RTFX_StoredText("sets/Vorlage", env.WinPath(c.name).c_str(), 0));
    const std::string rtf = Export([] { RTFX_AppendText("x"); });
    EXPECT_TRUE(Contains(rtf, "x\\par"));
    const winplat::UnreadFile notRead = rtfx::LastTemplateNotRead();
    EXPECT_EQ(notRead.winPath, *c.reason ? env.WinPath(c.name) : "");
    EXPECT_EQ(notRead.reason, c.reason);
    EXPECT_EQ(winplat::UnreadReason(notRead, winplat::kEnglish), c.english);
  }
  // A template the system refuses to open: the reason in the user's language, and in English for the host.
  winplat::FailOpenForTests(env.WinPath("good.rtf").c_str(), ERROR_ACCESS_DENIED, -1);
  ASSERT_TRUE(RTFX_StoredText("sets/Vorlage", env.WinPath("good.rtf").c_str(), 0));
  Export([] { RTFX_AppendText("x"); });
  winplat::ClearOpenFailuresForTests();
  const winplat::UnreadFile denied = rtfx::LastTemplateNotRead();
  EXPECT_EQ(denied.reason, winplat::ReadFailureReason(winplat::FileKind::kTemplate, ERROR_ACCESS_DENIED));
  EXPECT_EQ(winplat::UnreadReason(denied, winplat::kEnglish), "Access is denied.");
}

// The build copies the shipped template into the test installation, where the data folder is the
// installation root while the common application data holds no "orvan".
TEST_F(RtfTemplate, TheTestInstallationHoldsTheShippedTemplate) {
  const std::filesystem::path installed(RTFX_INSTALLED_TEMPLATE);
  ASSERT_TRUE(std::filesystem::exists(installed)) << installed;
  EXPECT_EQ(rtfxtest::ReadHostFile(installed.string()), rtfxtest::ReadHostFile(RTFX_SHIPPED_TEMPLATE));
  const std::string root = winplat::ToWindowsPath(installed.parent_path().string());
  winplat::SetMainModulePathForTests((root + "\\host\\tragon2005").c_str());
  EXPECT_EQ(rtfx::TemplatePath(), root + "\\Standard Vorlage.rtf");

  const std::string rtf = Export([] {});
  rtfx::HeaderTables tables;
  ASSERT_TRUE(rtfx::ReadTemplateTables(rtfx::TemplatePath(), tables));
  EXPECT_EQ(GroupOf(rtf, "\\fonttbl"), tables.fonts);
  const RtfTable fonts = RtfTable::Parse(TableKind::kFonts, tables.fonts);
  for (const char* font : {"arial", "times new roman", "courier new", "symbol"})
    EXPECT_GE(fonts.Find(font), 0) << font;
  EXPECT_TRUE(Contains(tables.colors, "{\\colortbl ;\\red0\\green0\\blue0;\\red0\\green0\\blue255;"));
  EXPECT_TRUE(Contains(GroupOf(rtf, "\\footer"), "{\\field{\\*\\fldinst PAGE }"));
}

}  // namespace
