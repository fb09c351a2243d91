// The printable output of a document: output path, renumbering to the template's tables, markers, and the
// written file read back by a real RTF reader.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "document/DocumentExport.h"
#include "document/RtfTables.h"
#include "platform/rtfx/rtfx.h"
#include "platform/win/windows.h"
#include "platform/win/winplat_folders.h"
#include "platform/win/winplat_modules.h"
#include "tests/document/EngineTestSupport.h"
#include "tests/support/RegistryFile.h"
#include "tests/support/TempDir.h"
#include "tests/support/Unrtf.h"

using enginetest::Fill;
using enginetest::RunPass;
using enginetest::Text;

namespace {

// An installation in a temporary folder: the host program in "bin", the data folder its root.
class ExportEnv {
 public:
  ExportEnv() : m_dir("docexport"), m_registry(m_dir.Host("registry.reg")) {
    rtfx::SetStoredTextsKey("Software\\Orvan\\Quvo test\\rtfx");
    winplat::SetMainModulePathForTests(m_dir.Win("bin\\tragon2005.exe").c_str());
    winplat::SetSpecialFolderForTests(CSIDL_COMMON_APPDATA, m_dir.Win("common").c_str());
  }
  ~ExportEnv() { rtfx::SetStoredTextsKey(nullptr); }
  std::string Win(const std::string& name) const { return m_dir.Win(name); }
  std::string Host(const std::string& name) const { return m_dir.Host(name); }
  void InstallTemplate(const std::string& text) const { quvotest::WriteHostFile(Host("Standard Vorlage.rtf"), text); }
  void InstallShippedTemplate() const { InstallTemplate(quvotest::ReadHostFile(DOCUMENT_SHIPPED_TEMPLATE)); }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_dir.Host()))
      if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    return names;
  }

 private:
  quvotest::TempDir m_dir;
  quvotest::RegistryFile m_registry;
};

// The first group of the RTF text that opens with the control word, whole; empty when there is none.
std::string GroupOf(const std::string& rtf, const std::string& word) {
  const size_t at = rtf.find("{" + word);
  if (at == std::string::npos) return {};
  int depth = 0;
  for (size_t i = at; i < rtf.size(); ++i) {
    if (rtf[i] == '\\') {
      ++i;
      continue;
    }
    if (rtf[i] == '{') ++depth;
    if (rtf[i] == '}' && --depth == 0) return rtf.substr(at, i - at + 1);
  }
  return {};
}

// The keys of a colour table in number order.
std::vector<std::string> Colors(const std::string& table) {
  CRtfColorTable colors;
  int start = -1;
  int end = -1;
  colors.Read(table, "\\colortbl", start, end);
  std::vector<std::string> keys;
  for (int i = 0; i < colors.GetSize(); ++i) keys.push_back(colors.GetKey(i).str());
  return keys;
}

// The text an RTF reader that honours hidden text shows of the body: control words and groups' braces
// left out, "\v" up to "\v0" hidden.
std::string VisibleText(const std::string& rtf) {
  std::string out;
  bool hidden = false;
  for (size_t i = 0; i < rtf.size(); ++i) {
    const char c = rtf[i];
    if (c == '\\' && i + 1 < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[i + 1]))) {
      size_t end = i + 1;
      while (end < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[end]))) ++end;
      const std::string word = rtf.substr(i + 1, end - i - 1);
      const size_t digits = end;
      while (end < rtf.size() && (std::isdigit(static_cast<unsigned char>(rtf[end])) || rtf[end] == '-')) ++end;
      if (word == "v") hidden = rtf.substr(digits, end - digits) != "0";
      if (end < rtf.size() && rtf[end] == ' ') ++end;
      i = end - 1;
      continue;
    }
    if (c == '\\' && i + 1 < rtf.size()) {
      if (!hidden) out += rtf[i + 1];
      ++i;
      continue;
    }
    if (c == '{' || c == '}' || c == '\r' || c == '\n') continue;
    if (!hidden) out += c;
  }
  return out;
}

CArray<int, int> Numbers(std::initializer_list<int> numbers) {
  CArray<int, int> list;
  for (const int n : numbers) list.Add(n);
  return list;
}

TEST(DocumentOutputPath, ReplacesTheExtensionOfTheFileName) {
  const struct {
    const char* position;
    const char* output;
  } cases[] = {
      {"C:\\proj\\P1.qxx", "C:\\proj\\P1.rtf"},
      {"C:\\proj\\Pos 1.2.qxx", "C:\\proj\\Pos 1.2.rtf"},
      {"C:\\proj\\P1.tmp.rtf", "C:\\proj\\P1.tmp.rtf"},
      {"P.q", "P.rtf"},
      {"", ""},                    // nothing rather than ".rtf" somewhere
      {"C:\\proj\\P1", ""},        // no extension
      {"C:\\proj.d\\P1", ""},      // the dot of a folder is no extension
      {"C:\\proj\\.qxx", ""},      // nothing in front of the extension
      {"abc", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(GetDocumentOutputPath(c.position).str(), c.output) << c.position;
  EXPECT_EQ(GetDocumentOutputPath(nullptr).str(), "");
}

TEST(DocumentOutputPath, NoPathWritesNothing) {
  ExportEnv env;
  env.InstallShippedTemplate();
  CRtfChunkBuffer buffer;
  Fill(buffer, enginetest::Doc("Text"));
  for (const std::string& position : {std::string(), env.Win("P1"), env.Win(".qxx")})
    EXPECT_FALSE(ExportDocumentRtf(position.c_str(), 1, "1.0", buffer)) << position;
  EXPECT_EQ(env.Files(), std::vector<std::string>{"Standard Vorlage.rtf"});
}

TEST(RenumberControlWords, ReplacesWholeNumbersOutsideTheTable) {
  const struct {
    const char* word;
    const char* before;
    const char* after;
  } cases[] = {
      {"\\cf", "\\cf2 a\\cf20 b\\cf1", "\\cf7 a\\cf20 b\\cf5"},  // "\cf2" is not "\cf20"
      {"\\f", "\\f1\\fs20 x\\fi-200", "\\f5\\fs20 x\\fi-200"},    // the last mapping of 1; \fs, \fi stay
      {"\\f", "a\\\\f1 b\\\\\\f1 c", "a\\\\f1 b\\\\\\f5 c"},     // an escaped backslash makes \f1 text
      {"\\cf", "\\cf1234 \\cf1", "\\cf1234 \\cf5"},               // four digits are no table number
      {"\\s", "\\s3\\sb120\\sbasedon0 ", "\\s3\\sb120\\sbasedon0 "},  // no mapping for 3
      {"\\cf", "\\cf", "\\cf"},                                    // at the end of the text
  };
  for (const auto& c : cases) {
    CRtfChunkBuffer buffer;
    Fill(buffer, c.before);
    RenumberControlWords(buffer, Numbers({1, 2, 1, 0}), Numbers({4, 7, 5, 0}), c.word, -1, -1);
    EXPECT_EQ(Text(buffer), c.after) << c.before;
    EXPECT_EQ(buffer.GetBlockCount(), 1);
  }
  // Inside the skipped range (both ends included) nothing changes.
  CRtfChunkBuffer buffer;
  Fill(buffer, "\\cf1\\cf1\\cf1");
  RenumberControlWords(buffer, Numbers({1}), Numbers({9}), "\\cf", 4, 8);
  EXPECT_EQ(Text(buffer), "\\cf9\\cf1\\cf1");
}

// A document as the editor writes it: the formula colour 1, green 2, Arial, Symbol and a font the template
// lacks, a style sheet of its own.
const std::string kDocumentHeader =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Arial;}"
    "{\\f1\\froman\\fprq2\\fcharset2 Symbol;}{\\f2\\fswiss\\fprq2\\fcharset0 Verdana;}}\r\n"
    "{\\colortbl ;\\red7\\green13\\blue255;\\red0\\green128\\blue0;}\r\n"
    "{\\*\\generator Msftedit 5.41.21.2510;}\\viewkind4\\uc1\\pard\\lang1031\\f0\\fs20 ";

TEST(MergeTemplateTables, RenumbersTheBodyToTheTemplateAndConvertsMarkers) {
  ExportEnv env;
  env.InstallShippedTemplate();
  CRtfChunkBuffer buffer;
  Fill(buffer, kDocumentHeader +
                   "\\cf1 a = 1\\cf0  \\cf2 gr\\'fcn\\cf0  \\f1 a\\f0  \\f2 V\\f0\\fs24 /*S+*/x/*S-*/ /*h*/\\par\r\n"
                   "[Seitenumbruch]\\trowd\\cellx2000 z\\cell\\row \\ulwave e[(m)]\\ulnone\\s1 \\par\r\n}\r\n");
  rtfx::HeaderTables merged;
  ASSERT_TRUE(MergeTemplateTables(rtfx::TemplatePath().c_str(), buffer, &merged));
  EXPECT_EQ(buffer.GetBlockCount(), 1);
  // The template's colours stay (1 black, 2 pure blue, 3 grey); the formula colour and green follow.
  EXPECT_EQ(Colors(merged.colors), (std::vector<std::string>{"default", "\\red0\\green0\\blue0", "\\red0\\green0\\blue255",
                                                            "\\red96\\green96\\blue96", "\\red7\\green13\\blue255",
                                                            "\\red0\\green128\\blue0"}))
      << merged.colors;
  // Symbol is the template's font 3, Verdana gets a number behind the template's fonts.
  EXPECT_NE(merged.fonts.find("{\\f3\\ftech\\fprq2\\fcharset2 Symbol;}"), std::string::npos) << merged.fonts;
  EXPECT_NE(merged.fonts.find("{\\f4\\fswiss\\fprq2\\fcharset0 Verdana;}"), std::string::npos) << merged.fonts;
  EXPECT_NE(merged.styles.find("heading 1"), std::string::npos);
  EXPECT_EQ(Text(buffer),
            "{\\*\\generator Msftedit 5.41.21.2510;}\\viewkind1\\uc1\\pard\\lang1031\\f0\\fs20 "
            "\\cf4 a = 1\\cf0  \\cf5 gr\\'fcn\\cf0  \\f3 a\\f0  \\f4 V\\f0\\fs24 \\v S+\\v0 x\\v S-\\v0  \\v h\\v0 \\par\r\n"
            "\\page \\trowd\\trkeep\\cellx2000 z\\cell\\row e[(m)]\\ulnone\\s1 \\par\r\n\r\n");
}

TEST(MergeTemplateTables, UnreadableTemplateKeepsTheNumbersAndConvertsMarkers) {
  ExportEnv env;
  const std::string body = "\\cf2 a\\cf0 /*h*/\\f1 b\\par\r\n";
  CRtfChunkBuffer buffer;
  Fill(buffer, kDocumentHeader + body + "}");
  rtfx::HeaderTables merged;
  EXPECT_FALSE(MergeTemplateTables(env.Win("missing.rtf").c_str(), buffer, &merged));
  EXPECT_EQ(Text(buffer), "{\\*\\generator Msftedit 5.41.21.2510;}\\viewkind1\\uc1\\pard\\lang1031\\f0\\fs20 "
                          "\\cf2 a\\cf0 \\v h\\v0 \\f1 b\\par\r\n");
  EXPECT_EQ(Colors(merged.colors),
            (std::vector<std::string>{"default", "\\red7\\green13\\blue255", "\\red0\\green128\\blue0"}));
  EXPECT_NE(merged.fonts.find("{\\f1\\froman\\fprq2\\fcharset2 Symbol;}"), std::string::npos) << merged.fonts;
  EXPECT_TRUE(merged.styles.empty());
}

TEST(MergeTemplateTables, KeepsBlackAndBlueFirstUnderATemplateOfOtherColours) {
  ExportEnv env;
  // A template whose colour table holds the formula colour and red, but neither black nor pure blue.
  env.InstallTemplate(
      "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl ;\\red255\\green0\\blue0;\\red7\\green13\\blue255;}"
      "\\pard\\par}");
  CRtfChunkBuffer buffer;
  Fill(buffer, kDocumentHeader + "\\cf1 a = 1\\cf0\\par}");
  rtfx::HeaderTables merged;
  ASSERT_TRUE(MergeTemplateTables(rtfx::TemplatePath().c_str(), buffer, &merged));
  const std::vector<std::string> keys = Colors(merged.colors);
  ASSERT_GE(keys.size(), 3u) << merged.colors;
  EXPECT_EQ(keys[1], "\\red0\\green0\\blue0");
  EXPECT_EQ(keys[2], "\\red0\\green0\\blue255");
  // The formula colour keeps its colour under the template's number.
  CRtfColorTable colors;
  int start = -1;
  int end = -1;
  colors.Read(merged.colors, "\\colortbl", start, end);
  const int index = colors.Lookup("\\red7\\green13\\blue255");
  ASSERT_GE(index, 0);
  EXPECT_NE(Text(buffer).find("\\cf" + std::to_string(colors.GetNumber(index)) + " a = 1"), std::string::npos)
      << Text(buffer);
  EXPECT_EQ(colors.GetSize(), 6) << merged.colors;  // no second entry of the formula colour
}

TEST(MergeTemplateTables, WithoutAStyleSheetTheStyleWordsStay) {
  ExportEnv env;
  env.InstallShippedTemplate();
  CRtfChunkBuffer buffer;
  Fill(buffer, kDocumentHeader + "\\s1 a\\s2 b\\par}");
  ASSERT_TRUE(MergeTemplateTables(rtfx::TemplatePath().c_str(), buffer));
  EXPECT_NE(Text(buffer).find("\\s1 a\\s2 b\\par"), std::string::npos) << Text(buffer);
}

// The text in blocks of the given sizes, each followed by zero bytes as many as given.
void FillBlocks(CRtfChunkBuffer& buffer, const std::string& text, const std::vector<size_t>& sizes, int zeros) {
  buffer.Clear();
  size_t from = 0;
  for (size_t i = 0; i <= sizes.size(); ++i) {
    const size_t size = i < sizes.size() ? sizes[i] : std::string::npos;
    const std::string part = text.substr(from, size) + std::string(zeros, '\0');
    from += i < sizes.size() ? size : 0;
    buffer.AppendCopy(part.data(), static_cast<int>(part.size()));
  }
}

TEST(MergeTemplateTables, GivesOneTextHoweverTheBufferHoldsItAndDropsTheFinalBrace) {
  ExportEnv env;
  env.InstallShippedTemplate();
  const std::string header =
      "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl ;\\red7\\green13\\blue255;}\r\n";
  const std::string generator = "{\\*\\generator Msftedit 5.41.21.2510;}";
  const struct {
    const char* rule;
    bool withTemplate;
    std::string text;
    std::string merged;
  } cases[] = {
      {"the final brace is the last byte", false, "{\\rtf1 a}", "{\\rtf1 a"},
      {"the final brace has line ends behind it", false, "{\\rtf1 a}\r\n", "{\\rtf1 a\r\n"},
      {"a brace in the text is kept, the last one goes", false, "{\\rtf1 {\\b a}}\r\n}x", "{\\rtf1 {\\b a}}\r\nx"},
      {"no brace", false, "text\\par", "text\\par"},
      {"markers changed before the brace goes", false, "{\\rtf1 " + generator + "\\viewkind4 b}\r\n",
       generator + "\\viewkind1 b\r\n"},
      {"renumbered, then the text before the generator goes", true,
       header + generator + "\\uc1\\pard \\cf1 a = 1\\cf0\\par\r\n}\r\n",
       generator + "\\uc1\\pard \\cf4 a = 1\\cf0\\par\r\n\r\n"},
      {"renumbered, the brace is the last byte", true, header + "\\cf1 a\\cf0}",
       header + "\\cf4 a\\cf0"},
  };
  const std::vector<std::vector<size_t>> splits = {{}, {1}, {3, 0, 2}};
  for (const auto& c : cases) {
    for (const std::vector<size_t>& sizes : splits) {
      for (const int zeros : {0, 1, 3}) {
        CRtfChunkBuffer buffer;
        FillBlocks(buffer, c.text, sizes, zeros);
        const std::string templatePath = c.withTemplate ? rtfx::TemplatePath() : env.Win("missing.rtf");
        MergeTemplateTables(templatePath.c_str(), buffer);
        ASSERT_EQ(buffer.GetBlockCount(), 1);
        EXPECT_EQ(Text(buffer), c.merged) << c.rule << ", " << sizes.size() + 1 << " blocks, " << zeros << " zeros";
      }
    }
  }
}

TEST(ExportDocumentRtf, TheBodyEndsAtAZeroByteInsideTheText) {
  ExportEnv env;
  CRtfChunkBuffer buffer;
  const std::string text = std::string("{\\rtf1 sichtbar\\par\0versteckt\\par}", 34);
  buffer.AppendCopy(text.data(), static_cast<int>(text.size()));
  ASSERT_TRUE(ExportDocumentRtf(env.Win("P.qxx").c_str(), 1, "1.0", buffer));
  const std::string rtf = quvotest::ReadHostFile(env.Host("P.rtf"));
  EXPECT_NE(rtf.find("{\\rtf1 sichtbar\\par}\n}\n"), std::string::npos) << rtf;
  EXPECT_EQ(rtf.find("versteckt"), std::string::npos) << rtf;
}

// A calculated document with formulas, Greek letters, a table, hidden text, a sum range and an error mark,
// printed under the shipped template and read back by unrtf.
TEST(ExportDocumentRtf, PrintableOutputReadsBackInARealRtfReader) {
  ExportEnv env;
  env.InstallShippedTemplate();
  const std::string document =
      kDocumentHeader +
      "Lastannahmen der Decke\\par\r\n"
      "/*S+*/\\cf1 g = 2,5 = 0.00 [kN/m]\\par\r\n"
      "q = 1,5 = 0.00 [kN/m]\\cf0\\par\r\n"
      "/*S-*/\\cf1 p = SUMME = 0.00 [kN/m]\\cf0\\par\r\n"
      "Spannung \\cf1\\f1 s\\f0  = p / 2 = 0.00\\cf0\\par\r\n"
      "\\trowd\\cellx3000\\cellx6000 Spannweite\\cell\\cf1 l = 4,5 = 0.00\\cf0\\cell\\row\\pard "
      "Sichtbar /*versteckt*/ weiter\\par\r\n"
      "\\cf2 Hinweis\\cf0  und \\cf1 x = y + 1 = 0\\cf0\\par\r\n"
      "[Seitenumbruch]Ende\\par\r\n}\r\n";
  const enginetest::Pass pass = RunPass(document, 0);
  ASSERT_NE(pass.text.find("[('y' nicht definiert)]"), std::string::npos) << pass.text;
  CRtfChunkBuffer buffer;
  Fill(buffer, pass.text);

  ASSERT_TRUE(ExportDocumentRtf(env.Win("Pos 1.qxx").c_str(), 5, "2.10 {beta}", buffer));
  EXPECT_EQ(Text(buffer), pass.text);  // the document's own text is not changed
  const std::string rtfHost = env.Host("Pos 1.rtf");
  const std::string rtf = quvotest::ReadHostFile(rtfHost);

  // The header: the template's tables extended by the document's.
  const std::string colors = GroupOf(rtf, "\\colortbl");
  const std::vector<std::string> keys = Colors(colors);
  ASSERT_GE(keys.size(), 6u) << colors;
  EXPECT_EQ(std::vector<std::string>(keys.begin() + 1, keys.begin() + 6),
            (std::vector<std::string>{"\\red0\\green0\\blue0", "\\red0\\green0\\blue255", "\\red96\\green96\\blue96",
                                      "\\red7\\green13\\blue255", "\\red0\\green128\\blue0"}))
      << colors;
  const std::string fonts = GroupOf(rtf, "\\fonttbl");
  EXPECT_NE(fonts.find("{\\f3\\ftech\\fprq2\\fcharset2 Symbol;}"), std::string::npos) << fonts;
  EXPECT_NE(fonts.find("{\\f4\\fswiss\\fprq2\\fcharset0 Verdana;}"), std::string::npos) << fonts;
  EXPECT_NE(fonts.find("Courier New"), std::string::npos) << fonts;
  EXPECT_NE(rtf.find("\\cf4 g = 2,5"), std::string::npos);
  EXPECT_NE(rtf.find("\\f3 s\\f0"), std::string::npos);
  EXPECT_NE(rtf.find("\\pgnstarts5"), std::string::npos);
  EXPECT_NE(GroupOf(rtf, "\\header").find("V 2.10 \\{beta\\}"), std::string::npos) << GroupOf(rtf, "\\header");

  const std::string unrtf = quvotest::FindUnrtf();
  if (unrtf.empty()) QUVO_SKIP_OR_FAIL("unrtf is not installed");
  ASSERT_EQ(quvotest::RunUnrtf(unrtf, "--text", rtfHost, env.Host("out.txt")), 0);
  const std::string text = quvotest::ReadHostFile(env.Host("out.txt"));
  size_t from = 0;
  for (const char* part : {"Lastannahmen der Decke", "g = 2,5 = 2.50", "q = 1,5 = 1.50", "p = SUMME = 4.00",
                           "Spannung", "= p / 2 = 2.00", "Spannweite", "l = 4,5 = 4.50", "Sichtbar", "weiter",
                           "Hinweis", "x = y + 1 = 1[('y' nicht definiert)]", "Ende"}) {
    const size_t at = text.find(part, from);
    ASSERT_NE(at, std::string::npos) << part << "\n" << text;
    from = at;
  }
  for (const char* gone : {"/*", "*/", "Seitenumbruch", "Msftedit"})
    EXPECT_EQ(text.find(gone), std::string::npos) << gone << "\n" << text;
  // unrtf shows hidden text as any other; a reader that honours it shows the visible texts without it.
  const std::string visible = VisibleText(rtf.substr(rtf.find("Lastannahmen")));
  EXPECT_NE(visible.find("Sichtbar  weiter"), std::string::npos) << visible;
  for (const char* hidden : {"versteckt", "S+", "S-"})
    EXPECT_EQ(visible.find(hidden), std::string::npos) << hidden << "\n" << visible;

  // The HTML output names the Symbol letter and shows the formula colour.
  ASSERT_EQ(quvotest::RunUnrtf(unrtf, "--html", rtfHost, env.Host("out.html")), 0);
  const std::string html = quvotest::ReadHostFile(env.Host("out.html"));
  EXPECT_NE(html.find("&sigma;"), std::string::npos) << html;
  EXPECT_NE(html.find("#070dff"), std::string::npos) << html;
}

}  // namespace
