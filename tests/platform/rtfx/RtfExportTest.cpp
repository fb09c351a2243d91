// The export calls of the RTF export library: call order, the written file, stored texts.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "RtfxTestSupport.h"
#include "platform/rtfx/rtfx.h"
#include "platform/win/windows.h"
#include "platform/win/winplat_registry.h"

namespace {

using rtfxtest::TempEnv;

const char kOptions[] = "nologo\0Name=QX-\\i Q\\i0 uvo\0Titel=Quvo\0Version=V 2.10\0";  // ends with "\0\0"

class RtfExport : public ::testing::Test {
 protected:
  void SetUp() override { RTFX_BeginExport(); }
  void TearDown() override { RTFX_BeginExport(); }
  TempEnv env;
};

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(RtfExport, CallsOutOfOrderFailAndChangeNothing) {
  const double widths[2] = {6, 10};
  char buffer[16] = "default";
  struct Case {
    const char* what;
    std::function<BOOL()> call;
  } beforeStart[] = {
      {"append rtf", [] { return RTFX_AppendRtf("{\\page}"); }},
      {"append text", [] { return RTFX_AppendText("\\ql x"); }},
      {"titled text", [] { return RTFX_AppendTitledText(-2, "Titel"); }},
      {"start table", [&] { return RTFX_StartTable(2, widths); }},
      {"table body", [] { return RTFX_BeginTableBody(0); }},
      {"end table", [] { return RTFX_EndTable(); }},
      {"picture", [] { return RTFX_AppendPicture("C:\\nothing.png", 0, 1, 1); }},
      {"finish", [] { return RTFX_Finish(0); }},
      {"start without any path", [] { return RTFX_StartDocument("", 0, 1, 1, "nologo\0", 8); }},
      {"empty output path", [] { return RTFX_SetOutputFile(""); }},
      {"stored text without prefix", [&] { return RTFX_StoredText("vorlage", buffer, 16); }},
      {"gets into a const text", [] { return RTFX_StoredText("gets/Lister", static_cast<LPCSTR>("x"), 1); }},
      {"gets without capacity", [&] { return RTFX_StoredText("gets/Lister", buffer, 0); }},
  };
  for (const Case& c : beforeStart) EXPECT_FALSE(c.call()) << c.what;
  EXPECT_STREQ(buffer, "default");

  // Inside a document: table calls in the wrong order, and no second output name.
  ASSERT_TRUE(RTFX_StartDocument(env.WinPath("a.rtf").c_str(), 0, 1, 1, kOptions, sizeof kOptions));
  EXPECT_FALSE(RTFX_BeginTableBody(0));
  EXPECT_TRUE(RTFX_EndTable());  // no table open: nothing to do
  EXPECT_FALSE(RTFX_SetOutputFile(env.WinPath("b.rtf").c_str()));
  EXPECT_FALSE(RTFX_StartTable(0, widths));
  EXPECT_FALSE(RTFX_StartTable(2, nullptr));
  const double bad[2] = {6, -1};
  EXPECT_FALSE(RTFX_StartTable(2, bad));
  EXPECT_FALSE(RTFX_AppendPicture(env.WinPath("missing.png").c_str(), 0, 1, 1));
  EXPECT_TRUE(RTFX_Finish(0));
  EXPECT_FALSE(RTFX_Finish(0));  // finished twice
  EXPECT_FALSE(RTFX_AppendText("\\ql late"));
  EXPECT_FALSE(rtfxtest::HostFileExists(env.HostPath("b.rtf")));
}

TEST_F(RtfExport, DocumentOutputSequenceWritesTheBodyUnderTheHeader) {
  // 22, 26, 1 (empty path), 3, 2 as the document output calls them.
  const std::string path = env.WinPath("P1.rtf");
  ASSERT_TRUE(RTFX_BeginExport());
  ASSERT_TRUE(RTFX_SetOutputFile(path.c_str()));
  ASSERT_TRUE(RTFX_StartDocument("", 0, 1, 5, kOptions, sizeof kOptions));
  const char body[] = "{\\*\\generator Msftedit 5.41.21.2510;}\\viewkind1\\uc1\\pard\\f0\\fs20 Gr\xf6\xdf" "e a = 1\\par\n";
  ASSERT_TRUE(RTFX_AppendRtf(body));
  ASSERT_TRUE(RTFX_Finish(0));
  const std::string rtf = rtfxtest::ReadHostFile(env.HostPath("P1.rtf"));
  EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg1252", 0), 0u);
  EXPECT_TRUE(Contains(rtf, "{\\colortbl ;\\red0\\green0\\blue0;\\red0\\green0\\blue255;}"));
  EXPECT_TRUE(Contains(rtf, "\\fonttbl"));
  EXPECT_TRUE(Contains(rtf, "\\pgnstarts5\\pgnrestart"));
  EXPECT_TRUE(Contains(rtf, "{\\field{\\*\\fldinst PAGE }"));
  EXPECT_TRUE(Contains(rtf, "QX-\\i Q\\i0 uvo"));  // the name option is RTF
  EXPECT_TRUE(Contains(rtf, "V 2.10"));
  EXPECT_TRUE(Contains(rtf, "Gr\\'f6\\'dfe a = 1\\par"));
  EXPECT_TRUE(rtfxtest::BracesBalanced(rtf));
  for (unsigned char c : rtf) ASSERT_LT(c, 128) << "8-bit byte in the output";
}

TEST_F(RtfExport, ABodyOfKnownLengthIsReadNoFurther) {
  EXPECT_FALSE(rtfx::AppendRtf("x"));  // no document open
  ASSERT_TRUE(RTFX_BeginExport());
  ASSERT_TRUE(RTFX_StartDocument(env.WinPath("P2.rtf").c_str(), 0, 1, 1, kOptions, sizeof kOptions));
  const std::string text = "\\pard a = 1\\par}\\cf7 dahinter";
  ASSERT_TRUE(rtfx::AppendRtf(std::string_view(text).substr(0, 15)));
  ASSERT_TRUE(rtfx::AppendRtf(std::string_view("\\pard b\0\\cf7 versteckt", 22)));  // ends at its zero byte
  ASSERT_TRUE(RTFX_Finish(0));
  const std::string rtf = rtfxtest::ReadHostFile(env.HostPath("P2.rtf"));
  EXPECT_TRUE(Contains(rtf, "\\pard a = 1\\par\n\\pard b\n}\n")) << rtf;
  EXPECT_FALSE(Contains(rtf, "\\cf7")) << rtf;
}

TEST_F(RtfExport, VariableListSequenceWritesTablesHeadingsAndPictures) {
  const std::string pngHost = env.HostPath("temp.png");
  rtfxtest::WriteHostFile(pngHost, rtfxtest::MakePngHeader(40, 20));
  const double narrowWide[2] = {6, 10};
  const double wideNarrow[2] = {10, 6};
  ASSERT_TRUE(RTFX_StartDocument(env.WinPath("list.rtf").c_str(), 0, 1, 0, "nologo\0", 8));
  EXPECT_TRUE(RTFX_AppendTitledText(-2, "\\b Lasten"));
  EXPECT_TRUE(RTFX_StartTable(2, narrowWide));
  EXPECT_TRUE(RTFX_BeginTableBody(0));
  EXPECT_TRUE(RTFX_AppendText("\\ql Breite"));
  EXPECT_TRUE(RTFX_AppendText("\\ql\\cf2 b = 2.50\\cf1  m"));
  EXPECT_TRUE(RTFX_AppendText("\\ql H\xf6he"));  // a row left open: padded at the end of the table
  EXPECT_TRUE(RTFX_StartTable(2, wideNarrow));  // ends the open table first
  EXPECT_TRUE(RTFX_BeginTableBody(0));
  EXPECT_TRUE(RTFX_AppendText("\\ql Pos1 - A"));
  EXPECT_TRUE(RTFX_AppendText("\\ql A == 1.00 kN"));
  EXPECT_TRUE(RTFX_EndTable());
  EXPECT_TRUE(RTFX_AppendTitledText(0, "Ein Text"));
  EXPECT_TRUE(RTFX_AppendPicture(env.WinPath("temp.png").c_str(), 0, 0, 0));
  EXPECT_TRUE(RTFX_AppendRtf("{\\page}"));
  EXPECT_TRUE(RTFX_Finish(0));
  const std::string rtf = rtfxtest::ReadHostFile(env.HostPath("list.rtf"));
  EXPECT_TRUE(Contains(rtf, "\\pgnstarts1"));  // first page 0 counts from 1
  EXPECT_TRUE(Contains(rtf, "\\cellx3402\\cellx9072"));
  EXPECT_TRUE(Contains(rtf, "\\cellx5670\\cellx9072"));
  EXPECT_TRUE(Contains(rtf, "\\ql\\cf2 b = 2.50\\cf1  m\\cell"));
  EXPECT_TRUE(Contains(rtf, "\\ql H\\'f6he\\cell\n\\pard\\intbl\\plain\\f0\\fs20 \\cell\n\\row"));
  EXPECT_TRUE(Contains(rtf, "{\\pict\\pngblip\\picw40\\pich20\\picwgoal600\\pichgoal300\n89504e47"));
  EXPECT_TRUE(Contains(rtf, "{\\page}"));
  EXPECT_FALSE(Contains(rtf, "{\\header"));  // "nologo" alone: no name, title or version
  EXPECT_TRUE(rtfxtest::BracesBalanced(rtf));
}

TEST_F(RtfExport, FailedOrAbandonedExportLeavesNoFile) {
  // A folder that does not exist.
  ASSERT_TRUE(RTFX_StartDocument(env.WinPath("missing\\x.rtf").c_str(), 0, 1, 1, "nologo\0", 8));
  EXPECT_FALSE(RTFX_Finish(0));
  // A path naming an existing folder: the rename fails and the temporary file goes.
  std::filesystem::create_directory(env.HostPath("sub"));
  ASSERT_TRUE(RTFX_StartDocument(env.WinPath("sub").c_str(), 0, 1, 1, "nologo\0", 8));
  EXPECT_FALSE(RTFX_Finish(0));
  // Begun anew before finishing: the first document is dropped.
  ASSERT_TRUE(RTFX_StartDocument(env.WinPath("dropped.rtf").c_str(), 0, 1, 1, "nologo\0", 8));
  ASSERT_TRUE(RTFX_AppendText("x"));
  ASSERT_TRUE(RTFX_BeginExport());
  EXPECT_FALSE(RTFX_Finish(0));
  const auto names = rtfxtest::ListHostDir(env.HostDir());
  for (const std::string& n : names) EXPECT_TRUE(n == "sub" || n.rfind("registry.reg", 0) == 0) << n;
  EXPECT_TRUE(rtfxtest::ListHostDir(env.HostPath("sub")).empty());

  // An existing output is replaced whole by a successful export.
  rtfxtest::WriteHostFile(env.HostPath("old.rtf"), "old contents");
  ASSERT_TRUE(RTFX_StartDocument(env.WinPath("old.rtf").c_str(), 0, 1, 1, "nologo\0", 8));
  ASSERT_TRUE(RTFX_Finish(0));
  EXPECT_EQ(rtfxtest::ReadHostFile(env.HostPath("old.rtf")).rfind("{\\rtf1", 0), 0u);
}

TEST_F(RtfExport, StoredTextsAreBoundedAndPersist) {
  char buffer[RTFX_STORED_TEXT_CAPACITY];
  strcpy(buffer, "C:\\tevodoc.exe");
  EXPECT_FALSE(RTFX_StoredText("gets/Lister", buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "C:\\tevodoc.exe");  // not stored: the default stays

  const std::string longText(400, 'x');
  ASSERT_TRUE(RTFX_StoredText("sets/Lister", longText.c_str(), 0));
  ASSERT_TRUE(RTFX_StoredText("sets/Customer0", "Ingenieurbüro Muster", 0));

  // Read back from the file by a fresh store, as another process would.
  winplat::ResetRegistryForTests(nullptr);
  struct Case {
    const char* key;
    int capacity;
    std::string expected;
  } cases[] = {
      {"gets/Lister", RTFX_STORED_TEXT_CAPACITY, std::string(254, 'x')},  // cut and terminated
      {"gets/lister", 5, "xxxx"},                                          // names ignore case
      {"gets/Lister", 1, ""},
      {"gets/Customer0", RTFX_STORED_TEXT_CAPACITY, "Ingenieurbüro Muster"},
  };
  for (const Case& c : cases) {
    char guarded[RTFX_STORED_TEXT_CAPACITY + 8];
    memset(guarded, '#', sizeof guarded);
    guarded[0] = '\0';  // an empty default
    EXPECT_TRUE(RTFX_StoredText(c.key, guarded, c.capacity)) << c.key;
    EXPECT_EQ(std::string(guarded), c.expected) << c.key << " " << c.capacity;
    for (size_t i = static_cast<size_t>(c.capacity); i < sizeof guarded; ++i)
      ASSERT_EQ(guarded[i], '#') << "written past the capacity at " << i;
  }
}

TEST_F(RtfExport, StoredTextsLieBelowTheNamedKey) {
  char buffer[32] = "default";
  rtfx::SetStoredTextsKey(nullptr);  // none named: reads keep the default, writes fail and store nothing
  EXPECT_EQ(rtfx::StoredTextsKey(), "");
  EXPECT_FALSE(RTFX_StoredText("sets/Lister", "C:\\a.exe", 0));
  EXPECT_FALSE(RTFX_StoredText("gets/Lister", buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "default");
  EXPECT_FALSE(rtfxtest::HostFileExists(env.HostPath("registry.reg")));

  rtfx::SetStoredTextsKey("Software\\Suite\\A");
  ASSERT_TRUE(RTFX_StoredText("sets/Lister", "C:\\a.exe", 0));
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Suite\\A", 0, KEY_READ, &key), ERROR_SUCCESS);
  char stored[32] = {0};
  DWORD size = sizeof stored - 1;
  EXPECT_EQ(RegQueryValueEx(key, "Lister", nullptr, nullptr, reinterpret_cast<BYTE*>(stored), &size), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_STREQ(stored, "C:\\a.exe");

  rtfx::SetStoredTextsKey("Software\\Suite\\B");
  EXPECT_FALSE(RTFX_StoredText("gets/Lister", buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "default");
  rtfx::SetStoredTextsKey("SOFTWARE\\suite\\a");  // key names match ignoring case
  EXPECT_TRUE(RTFX_StoredText("gets/Lister", buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "C:\\a.exe");
}

// Customer lines are plain text: escaped as before, CR LF and LF as one line end each.
TEST_F(RtfExport, CustomerLinesAreEscapedPlainText) {
  ASSERT_TRUE(RTFX_StoredText("sets/Customer0", "a\\b {c}\tTab\r\nCRLF\nLF \xe4\x80\xff", 0));
  ASSERT_TRUE(RTFX_StartDocument(env.WinPath("c.rtf").c_str(), 0, 1, 1, "nologo\0", 8));
  ASSERT_TRUE(RTFX_Finish(0));
  EXPECT_TRUE(Contains(rtfxtest::ReadHostFile(env.HostPath("c.rtf")),
                       "{\\pard\\plain\\f0\\fs18 a\\\\b \\{c\\}\\tab Tab\\line CRLF\\line LF \\'e4\\'80\\'ff\\par}"));
}

TEST_F(RtfExport, TemplateSuppliesTheHeaderTables) {
  auto exportDocument = [this] {
    EXPECT_TRUE(RTFX_StartDocument(env.WinPath("t.rtf").c_str(), 0, 1, 1, "nologo\0", 8));
    EXPECT_TRUE(RTFX_AppendRtf("\\pard\\cf3 a = 1\\par"));
    EXPECT_TRUE(RTFX_Finish(0));
    const std::string rtf = rtfxtest::ReadHostFile(env.HostPath("t.rtf"));
    EXPECT_TRUE(rtfxtest::BracesBalanced(rtf));
    return rtf;
  };
  auto templateWithColour = [](const char* colour) {
    return std::string("{\\rtf1\\ansi{\\colortbl ;\\red0\\green0\\blue0;") + colour + ";}\\pard x\\par}";
  };
  // Nothing stored: the settings' default, "Standard Vorlage.rtf" in the data folder, which is the
  // installation root until the common application data holds "orvan". Colours 1 and 2 stay black and
  // pure blue; the template's own colour follows them.
  rtfxtest::WriteHostFile(env.HostPath("Standard Vorlage.rtf"), templateWithColour("\\red1\\green2\\blue3"));
  EXPECT_TRUE(Contains(exportDocument(), "\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red1\\green2\\blue3;}"));
  std::filesystem::create_directories(env.HostPath("common/orvan"));
  rtfxtest::WriteHostFile(env.HostPath("common/orvan/Standard Vorlage.rtf"),
                          templateWithColour("\\red4\\green5\\blue6"));
  EXPECT_TRUE(Contains(exportDocument(), "\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red4\\green5\\blue6;}"));
  EXPECT_EQ(rtfx::TemplatePath(), env.WinPath("common\\orvan\\Standard Vorlage.rtf"));

  // A stored template.
  rtfxtest::WriteHostFile(env.HostPath("Vorlage.rtf"),
                          "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Liberation Sans;}}"
                          "{\\colortbl ;\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red7\\green13\\blue255;}"
                          "{\\stylesheet{\\s0 Normal;}{\\s1 \\{Titel\\};}}\\pard Vorlage\\par}");
  ASSERT_TRUE(RTFX_StoredText("sets/Vorlage", env.WinPath("Vorlage.rtf").c_str(), 0));
  const std::string rtf = exportDocument();
  EXPECT_TRUE(Contains(rtf, "{\\fonttbl{\\f0\\fnil Liberation Sans;}}"));
  EXPECT_TRUE(Contains(rtf, "\\red7\\green13\\blue255;}"));
  EXPECT_TRUE(Contains(rtf, "{\\s1 \\{Titel\\};}}"));
  EXPECT_FALSE(Contains(rtf, "Vorlage\\par"));  // only the tables are taken

  // A stored empty text names no template: the built-in tables.
  ASSERT_TRUE(RTFX_StoredText("sets/Vorlage", "", 0));
  EXPECT_TRUE(Contains(exportDocument(), "{\\colortbl ;\\red0\\green0\\blue0;\\red0\\green0\\blue255;}"));
}

// Bitmaps and placeable metafiles are embedded; a format that cannot be is reported with a message, and
// the document goes on.
TEST_F(RtfExport, PicturesAreEmbeddedOrReported) {
  rtfxtest::WriteHostFile(env.HostPath("temp.bmp"), rtfxtest::MakeBmp(30, 20, 2));
  rtfxtest::WriteHostFile(env.HostPath("temp.dib"), rtfxtest::MakeDib1Bit(64, 2));
  rtfxtest::WriteHostFile(env.HostPath("temp.wmf"), rtfxtest::MakeWmf(0, 0, 1440, 720, 1440));
  rtfxtest::WriteHostFile(env.HostPath("temp.gif"), "GIF89a\x10\x00\x10\x00");
  std::string message = "old";
  EXPECT_EQ(rtfx::AppendPicture(env.WinPath("temp.bmp").c_str(), 1, 1, &message), rtfx::PictureResult::kNoDocument);
  EXPECT_FALSE(message.empty());

  ASSERT_TRUE(RTFX_StartDocument(env.WinPath("p.rtf").c_str(), 0, 1, 1, "nologo\0", 8));
  struct Case {
    const char* file;
    rtfx::PictureResult result;
    const char* inMessage;
  } cases[] = {
      {"temp.bmp", rtfx::PictureResult::kEmbedded, ""},
      {"temp.dib", rtfx::PictureResult::kEmbedded, ""},
      {"temp.wmf", rtfx::PictureResult::kEmbedded, ""},
      {"temp.gif", rtfx::PictureResult::kNotEmbeddable, "kann nicht eingebettet werden (Format: GIF)"},
      {"missing.png", rtfx::PictureResult::kFileNotRead, "kann nicht gelesen werden"},
  };
  for (const Case& c : cases) {
    message = "old";
    EXPECT_EQ(rtfx::AppendPicture(env.WinPath(c.file).c_str(), 2, 0, &message), c.result) << c.file;
    EXPECT_EQ(message.empty(), c.result == rtfx::PictureResult::kEmbedded) << c.file;
    EXPECT_TRUE(Contains(message, c.inMessage)) << message;
    if (c.result != rtfx::PictureResult::kEmbedded) {
      EXPECT_TRUE(Contains(message, env.WinPath(c.file))) << message;
    }
  }
  EXPECT_FALSE(RTFX_AppendPicture(env.WinPath("temp.gif").c_str(), 0, 1, 1));
  EXPECT_TRUE(RTFX_AppendPicture(env.WinPath("temp.wmf").c_str(), 0, 0, 0));
  ASSERT_TRUE(RTFX_AppendText("danach"));
  ASSERT_TRUE(RTFX_Finish(0));
  const std::string rtf = rtfxtest::ReadHostFile(env.HostPath("p.rtf"));
  EXPECT_TRUE(Contains(rtf, "{\\pict\\dibitmap0\\picw30\\pich20\\picwgoal1134\\pichgoal756\n28000000"));
  EXPECT_TRUE(Contains(rtf, "{\\pict\\dibitmap0\\picw64\\pich2\\picwgoal1134\\pichgoal35\n28000000"));
  EXPECT_TRUE(Contains(rtf, "{\\pict\\wmetafile8\\picw2540\\pich1270\\picwgoal1134\\pichgoal567\n010009000003"));
  EXPECT_TRUE(Contains(rtf, "{\\pict\\wmetafile8\\picw2540\\pich1270\\picwgoal1440\\pichgoal720\n"));
  EXPECT_FALSE(Contains(rtf, "47494638"));  // no GIF bytes
  EXPECT_TRUE(Contains(rtf, "danach\\par"));
  EXPECT_TRUE(rtfxtest::BracesBalanced(rtf));
}

// Tables written back to back stay apart for readers that join rows not separated by a paragraph end.
TEST_F(RtfExport, TablesBackToBackStayApart) {
  const double widths[2] = {6, 10};
  auto row = [&](const char* a, const char* b) {
    RTFX_AppendText(a);
    RTFX_AppendText(b);
  };
  ASSERT_TRUE(RTFX_StartDocument(env.WinPath("t.rtf").c_str(), 0, 1, 1, "nologo\0", 8));
  // One table of three rows, the first a header row.
  RTFX_StartTable(2, widths);
  row("Kopf", "Kopf");
  RTFX_BeginTableBody(0);
  row("a", "1");
  row("b", "2");
  // Each row its own table, of the same widths (as the variable-list conversion writes them).
  for (const char* name : {"c", "d", "e"}) {
    RTFX_StartTable(2, widths);
    RTFX_BeginTableBody(0);
    row(name, "3");
    RTFX_EndTable();
  }
  // A table ended by raw RTF, then one more.
  RTFX_StartTable(2, widths);
  row("f", "4");
  RTFX_AppendRtf("\\pard x");
  RTFX_StartTable(2, widths);
  row("g", "5");
  ASSERT_TRUE(RTFX_Finish(0));
  const std::string rtf = rtfxtest::ReadHostFile(env.HostPath("t.rtf"));
  EXPECT_EQ(rtfxtest::CountTables(rtf), 6) << rtf;
  EXPECT_TRUE(Contains(rtf, "\\trhdr"));
}

}  // namespace
