// The variable definitions written as RTF through the export library and read back by a real RTF reader
// (unrtf).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "formula/VarDef.h"
#include "formula/VarDefDocumentPart.h"
#include "platform/win/codepage.h"
#include "platform/win/pathmap.h"
#include "platform/win/shlobj.h"
#include "platform/win/winplat_files.h"
#include "platform/win/winplat_folders.h"
#include "platform/win/winplat_modules.h"
#include "tests/support/ImageHeaders.h"
#include "tests/support/SaveFailures.h"
#include "tests/support/TempDir.h"
#include "tests/support/Unrtf.h"

namespace {

using quvotest::ReadHostFile;

void SetBytes(CByteArray& array, const std::string& bytes) {
  array.SetSize(static_cast<INT_PTR>(bytes.size()));
  for (size_t i = 0; i < bytes.size(); ++i) array[static_cast<INT_PTR>(i)] = static_cast<BYTE>(bytes[i]);
}

template <class Entry>
Entry* Add(CVarDef& list, int type) {
  auto* entry = static_cast<Entry*>(CVarDef::CreateEntry(type));
  list.Add(entry);
  return entry;
}

// The value is passed as text, so it may be a plain number such as "4.5" or a formula over earlier
// names such as "l*2". The number of printed decimals defaults to 2.
void AddVariable(CVarDef& list, const char* desc, const char* name, const char* value, const char* unit,
                 int digits = 2) {
  auto* v = Add<CVarDef::CVarDefVariable>(list, CVarDef::TYPE_VARIABLE);
  v->m_sDesc = desc;
  v->m_sVarName = name;
  v->m_sUnit = unit;
  v->m_val.SetText(value);
  v->m_nDigits = digits;
}

void AddImport(CVarDef& list, const char* path, const char* name, double value, const char* unit) {
  auto* entry = Add<CVarDef::CVarDefImpVal>(list, CVarDef::TYPE_IMPVAL);
  entry->m_impVal.varPath = path;
  entry->m_impVal.varName = name;
  entry->m_impVal.unit = unit;
  entry->m_impVal.value = value;
}

// A list with every kind of entry, a null slot and the page break set.
void FillEveryKind(CVarDef& list) {
  // The heading comes first so that the variable after it sits at index 1, the index the next two
  // lines change. PrintableFormHoldsEveryKindInListOrder expects "\fs24" before this variable's
  // description, which fits RTF's half-point font sizes (12 * 2 = 24).
  Add<CVarDef::CVarDefHeader>(list, CVarDef::TYPE_HEADER)->m_sTitle = "Lastannahmen";
  AddVariable(list, "Spannweite", "l", "4.5", "m");
  list.GetEntry(1)->m_nFormat = 3;
  list.GetEntry(1)->m_nTextHeight = 12;
  // With 3 digits and l = 4.5, the row is expected to read "q = l*2 = 9.000 kN/m".
  AddVariable(list, "Streckenlast", "q", "l*2", "kN/m", 3);
  auto* formula = Add<CVarDef::CVarDefFormula>(list, CVarDef::TYPE_FORMULA);
  // The braces and the backslash in the description must reach RTF escaped and come back from
  // unrtf unchanged.
  formula->m_sDesc = "Moment {max} a\\b";
  formula->m_sUnit = "kNm";
  formula->m_val.SetText("q*l^2/8");
  formula->m_nDigits = 1;
  // The sum adds the rows above it: 4.5 + 9 + 22.78125 = 36.28125, printed with the default 2
  // digits as 36.28.
  auto* sum = Add<CVarDef::CVarDefTableSum>(list, CVarDef::TYPE_TABLESUM);
  sum->m_sDesc = "Summe";
  sum->m_sVarName = "s";
  sum->m_sUnit = "kN";
  // The backslashes in the import path appear as " - " separators in the printed text.
  AddImport(list, "Pos1\\St\xfctzen\\N", "N", 12.5, "kN");
  // A null slot that both output forms must pass over.
  list.Add(nullptr);
  auto* text = Add<CVarDef::CVarDefText>(list, CVarDef::TYPE_TEXT);
  text->m_sText = "Nachweis erf\xfcllt";
  auto* picture = Add<CVarDef::CVarDefPicture>(list, CVarDef::TYPE_PICTURE);
  picture->m_sFileName = "C:\\bilder.alt\\foto.png";
  // A PNG header of 40 by 20 pixels is enough for the writer to emit a \pngblip picture.
  SetBytes(picture->m_fileBuffer, quvotest::MakePngHeader(40, 20));
  picture->m_dWidth = 4;
  auto* sketch = Add<CVarDef::CVarDefSkizze>(list, CVarDef::TYPE_SKIZZE);
  SetBytes(sketch->m_fileBuffer, quvotest::MakeEmfHeader(3000, 2000));
  sketch->m_dWidth = 3;
  sketch->m_dHeight = 2;
  // This picture has no file data. The row-grouping test relies on such a picture not ending a
  // table.
  Add<CVarDef::CVarDefPicture>(list, CVarDef::TYPE_PICTURE);  // no contents: skipped
  // The literal is split in two because a hex escape keeps consuming hex digits: written as one
  // literal, "\xe4che" would read 'c' as part of the escape.
  AddVariable(list, "Fl\xe4" "che", "A", "2", "m\xb2");
  list.m_bPageBreak = TRUE;
}

// Records what a document part receives.
class CFakeDocumentPart : public IVarDefDocumentPart {
 public:
  void TakeConvertedRtf(const CString& rtf) override {
    // Counts the calls and keeps the text of the latest one, so a test can check that the part was
    // called exactly once.
    ++calls;
    text = rtf.str();
  }
  int calls = 0;
  std::string text;
};

// A private folder whose "tmp" is the temporary folder while a test runs (the shared test environment puts
// TMPDIR back afterwards).
class VarDefRtfTest : public testing::Test {
 protected:
  void SetUp() override {
    // Each test gets its own temporary folder, so it can check that writing leaves nothing behind
    // in it. An empty m_unrtf means unrtf was not found, and the tests that need it skip or fail.
    std::filesystem::create_directory(m_tmp);
    setenv("TMPDIR", m_tmp.c_str(), 1);
    m_unrtf = quvotest::FindUnrtf();
  }

  // Turns a name inside the test folder into the Windows-style path that the library's file
  // functions take.
  std::string WinPath(const std::string& name) const { return winplat::ToWindowsPath((m_root / name).string()); }
  bool TempFolderEmpty() const { return std::filesystem::is_empty(m_tmp); }
  // What unrtf shows of a file of the folder in the given mode ("--text", "--html").
  std::string RunUnrtf(const std::string& mode, const std::string& name) const {
    // The output name is the input name with ".html" or ".txt" appended, for example "out.rtf"
    // becomes "out.rtf.txt". The RTF file itself is left in place.
    const std::string out = (m_root / (name + (mode == "--html" ? ".html" : ".txt"))).string();
    EXPECT_EQ(quvotest::RunUnrtf(m_unrtf, mode, (m_root / name).string(), out), 0) << "unrtf failed on " << name;
    return ReadHostFile(out);
  }
  std::string TextOf(const std::string& name) const { return RunUnrtf("--text", name); }

  // Every expected line (code page 1252 or, by unrtf version, UTF-8) is in the text, in this order.
  static void ExpectInOrder(const std::string& text, const std::vector<std::string>& expected) {
    size_t from = 0;
    for (const std::string& line : expected) {
      size_t at = text.find(line, from);
      if (at == std::string::npos) {
        at = text.find(winplat::Cp1252ToUtf8(line), from);
      }
      ASSERT_NE(at, std::string::npos) << "missing after offset " << from << ": " << winplat::Cp1252ToUtf8(line)
                                       << "\n" << text;
      from = at + 1;
    }
  }

  // m_dir is declared before m_root and m_tmp on purpose, because members are initialised in
  // declaration order and m_root reads m_dir.Host().
  quvotest::TempDir m_dir{"quvo-vardefrtf"};
  const std::filesystem::path m_root{m_dir.Host()};
  const std::filesystem::path m_tmp{m_root / "tmp"};
  std::string m_unrtf;
};

TEST_F(VarDefRtfTest, PrintableFormHoldsEveryKindInListOrder) {
  CVarDef list;
  FillEveryKind(list);
  // FALSE selects the printable form rather than the conversion form.
  ASSERT_TRUE(list.WriteRtf(WinPath("out.rtf").c_str(), FALSE));
  EXPECT_TRUE(TempFolderEmpty()) << "temporary picture files are left";

  const std::string rtf = ReadHostFile(m_root / "out.rtf");
  EXPECT_NE(rtf.find("\\fs24 \\i \\b \\ql Spannweite"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\pngblip"), std::string::npos);
  EXPECT_NE(rtf.find("\\emfblip"), std::string::npos);
  // Colour 2 is used only by the conversion form, whose cells start with "\cf2".
  EXPECT_EQ(rtf.find("\\cf2"), std::string::npos);

  // Everything above checked the raw RTF. The checks below read the file through unrtf.
  if (m_unrtf.empty()) QUVO_SKIP_OR_FAIL("unrtf is not installed");
  ExpectInOrder(TextOf("out.rtf"), {
                                       "Lastannahmen",
                                       "Spannweite",
                                       "l = 4.50 m",
                                       "Streckenlast",
                                       "q = l*2 = 9.000 kN/m",
                                       "Moment {max} a\\b",
                                       "q*l^2/8 = 22.8 kNm",
                                       "Summe",
                                       "s = 36.28 kN",  // 4.5 + 9 + 22.78125
                                       "Pos1 - St\xfctzen - N",
                                       "N = 12.50 kN",
                                       "Nachweis erf\xfcllt",
                                       "Fl\xe4" "che",
                                       "A = 2.00 m\xb2",
                                   });
  // The page break: unrtf's HTML output marks it with a rule after the last row.
  const std::string html = RunUnrtf("--html", "out.rtf");
  // The last rule in the HTML output must come after the last row's text.
  const size_t rule = html.rfind("<hr>");
  ASSERT_NE(rule, std::string::npos) << html;
  EXPECT_LT(html.find("A = 2.00"), rule);
}

// Rows of one sort share a table; a heading, text or picture ends it, a picture without contents does not.
TEST_F(VarDefRtfTest, PrintableFormGathersRowsOfOneSortInOneTable) {
  // Each case lists the entries to add and the number of separate tables expected in the RTF.
  struct Case {
    const char* name;
    std::vector<int> kinds;  // -1: a picture without contents
    size_t tables;
  } cases[] = {
      {"values", {CVarDef::TYPE_VARIABLE, CVarDef::TYPE_FORMULA, CVarDef::TYPE_TABLESUM}, 1},
      {"empty picture", {CVarDef::TYPE_VARIABLE, -1, CVarDef::TYPE_VARIABLE}, 1},
      {"sorts alternate", {CVarDef::TYPE_VARIABLE, CVarDef::TYPE_IMPVAL, CVarDef::TYPE_VARIABLE}, 3},
      {"text between", {CVarDef::TYPE_VARIABLE, CVarDef::TYPE_TEXT, CVarDef::TYPE_VARIABLE}, 2},
      {"heading only", {CVarDef::TYPE_HEADER}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CVarDef list;
    for (int kind : c.kinds) {
      if (kind == CVarDef::TYPE_VARIABLE) AddVariable(list, "d", "x", "1", "m");
      else if (kind == CVarDef::TYPE_IMPVAL) AddImport(list, "P\\x", "y", 1, "m");
      else if (kind == -1) Add<CVarDef::CVarDefPicture>(list, CVarDef::TYPE_PICTURE);
      else list.Add(CVarDef::CreateEntry(kind));
    }
    ASSERT_TRUE(list.WriteRtf(WinPath("t.rtf").c_str(), FALSE));
    const std::string rtf = ReadHostFile(m_root / "t.rtf");
    // A table's rows all carry its first column's right edge: 6 cm (3402 twips) or 10 cm (5669 twips).
    size_t tables = 0;
    size_t previousEdge = 0;
    for (size_t at = rtf.find("\\trowd"); at != std::string::npos; at = rtf.find("\\trowd", at + 1)) {
      const size_t edge = rtf.compare(rtf.find("\\cellx", at), 11, "\\cellx3402") == 0 ? 1 : 2;
      const size_t lastRowEnd = rtf.rfind("\\row", at);
      const bool continues = previousEdge == edge && lastRowEnd != std::string::npos &&
                             rtf.find_first_not_of(" \r\n", lastRowEnd + 4) == at;
      if (!continues) ++tables;
      previousEdge = edge;
    }
    EXPECT_EQ(tables, c.tables) << rtf;
  }
}

TEST_F(VarDefRtfTest, OutputFlagGovernsThePrintableFormOnly) {
  // The second argument of WriteRtf picks the conversion form. m_bOutput may stop only the
  // printable form: with it off, the printable form writes nothing and returns FALSE.
  struct Case {
    BOOL output, conversion, written;
  } cases[] = {{TRUE, FALSE, TRUE}, {FALSE, FALSE, FALSE}, {FALSE, TRUE, TRUE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "output " << c.output << " conversion " << c.conversion);
    // The file is removed first so that the exists check reflects this case only.
    std::filesystem::remove(m_root / "o.rtf");
    CVarDef list;
    AddVariable(list, "d", "x", "1", "m");
    list.m_bOutput = c.output;
    EXPECT_EQ(list.WriteRtf(WinPath("o.rtf").c_str(), c.conversion), c.written);
    EXPECT_EQ(std::filesystem::exists(m_root / "o.rtf"), c.written != FALSE);
  }
}

// Plain texts reach the file escaped as before (CR LF and LF one line end each, 8-bit bytes as \'hh); printed
// decimals stay within 0..20.
TEST_F(VarDefRtfTest, PlainTextsAreEscapedAndDigitsBounded) {
  CVarDef list;
  // The text holds a backslash, braces, a tab, a CR LF, a lone LF and three 8-bit bytes. The first
  // expected fragment below shows how each one is escaped.
  Add<CVarDef::CVarDefText>(list, CVarDef::TYPE_TEXT)->m_sText = "a\\b {c}\tTab\r\nCRLF\nLF \xe4\x80\xff";
  // 99 digits must print as 20 decimals, and -4 digits as none, which gives "y = 1 m".
  AddVariable(list, "d", "x", "1", "m", 99);
  AddVariable(list, "d", "y", "1", "m", -4);
  ASSERT_TRUE(list.WriteRtf(WinPath("e.rtf").c_str(), FALSE));
  const std::string rtf = ReadHostFile(m_root / "e.rtf");
  for (const char* part : {"{\\pard\\plain\\sa120\\f0\\fs20 a\\\\b \\{c\\}\\tab Tab\\line CRLF\\line LF \\'e4\\'80\\'ff\\par}",
                           "x = 1.00000000000000000000 m", "y = 1 m"}) {
    EXPECT_NE(rtf.find(part), std::string::npos) << part << "\n" << rtf;
  }
}

TEST_F(VarDefRtfTest, ConversionFormBecomesTheDocumentText) {
  CVarDef list;
  FillEveryKind(list);
  // The output flag is turned off to show that the conversion form does not depend on it.
  list.m_bOutput = FALSE;
  CFakeDocumentPart part;
  // The converted text reaches the part through one call, and the temporary RTF file is deleted
  // afterwards.
  ASSERT_TRUE(list.ConvertToDocument(&part));
  EXPECT_EQ(part.calls, 1);
  EXPECT_TRUE(TempFolderEmpty()) << "the temporary RTF file is left";

  const std::string& rtf = part.text;
  // The formula colour 7/13/255 is in the colour table, and plain blue 0/0/255 is not.
  EXPECT_NE(rtf.find("\\red7\\green13\\blue255"), std::string::npos) << rtf;
  EXPECT_EQ(rtf.find("\\red0\\green0\\blue255"), std::string::npos);
  // In this form an import row reads "N == value", while the other rows use a single "=".
  for (const char* cell : {"\\ql\\cf2 l = 4.50\\cf1  m", "\\ql\\cf2 q = l*2 = 9.000\\cf1  kN/m",
                           "\\ql\\cf2 q*l^2/8 = 22.8\\cf1  kNm", "\\ql\\cf2 s = 36.28\\cf1  kN",
                           "\\ql\\cf2 N == 12.50\\cf1  kN"}) {
    EXPECT_NE(rtf.find(cell), std::string::npos) << cell << "\n" << rtf;
  }
  // The conversion form carries neither pictures nor the page break.
  for (const char* absent : {"\\pict", "\\page"}) EXPECT_EQ(rtf.find(absent), std::string::npos) << absent;
  // Each row is its own table.
  size_t rows = 0;
  for (size_t at = rtf.find("\\trowd"); at != std::string::npos; at = rtf.find("\\trowd", at + 1)) ++rows;
  // Six value rows: l, q, the formula, the sum, the import and A. Each row opens its own table.
  EXPECT_EQ(rows, 6u);

  if (m_unrtf.empty()) QUVO_SKIP_OR_FAIL("unrtf is not installed");
  // The received text is saved to disk so that unrtf can read it.
  m_dir.Write("doc.rtf", rtf);
  ExpectInOrder(TextOf("doc.rtf"), {"Lastannahmen", "Spannweite", "l = 4.50 m", "q = l*2 = 9.000 kN/m",
                                    "Moment {max} a\\b", "q*l^2/8 = 22.8 kNm", "s = 36.28 kN",
                                    "Pos1 - St\xfctzen - N", "N == 12.50 kN", "Nachweis erf\xfcllt",
                                    "A = 2.00 m\xb2"});
}

// The conversion's cells carry colour 2 (the formula colour after the conversion) and colour 1: both hold
// under a template whose colour table differs, and the formula colour is in the table once.
TEST_F(VarDefRtfTest, ConversionKeepsColoursOneAndTwoUnderAnyTemplate) {
  // The template the library finds: "Standard Vorlage.rtf" in the installation root.
  winplat::SetMainModulePathForTests(WinPath("bin\\tragon2005.exe").c_str());
  // Points the common application-data folder into the test folder as well, so that no folder
  // outside the test is looked at.
  winplat::SetSpecialFolderForTests(CSIDL_COMMON_APPDATA, WinPath("common").c_str());
  // The template's colour table holds red, green and blue at indices 1 to 3, and its header uses
  // colour 1.
  m_dir.Write("Standard Vorlage.rtf",
              "{\\rtf1{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green128\\blue0;\\red0\\green0\\blue255;}"
              "{\\header\\pard\\cf1 Kopf\\par}\\pard x\\par}");
  CVarDef list;
  AddVariable(list, "Spannweite", "l", "4.5", "m");
  CFakeDocumentPart part;
  ASSERT_TRUE(list.ConvertToDocument(&part));
  const std::string& rtf = part.text;
  const size_t table = rtf.find("{\\colortbl");
  ASSERT_NE(table, std::string::npos) << rtf;
  // In the merged table, indices 1 (black) and 2 (the formula colour) are fixed, and the
  // template's red and green follow as 3 and 4. The template's pure blue does not appear.
  EXPECT_EQ(rtf.substr(table, rtf.find('}', table) - table + 1),
            "{\\colortbl ;\\red0\\green0\\blue0;\\red7\\green13\\blue255;\\red255\\green0\\blue0;"
            "\\red0\\green128\\blue0;}");
  // The first and last matches are at the same offset, so the formula colour occurs exactly once.
  EXPECT_EQ(rtf.find("\\red7\\green13\\blue255"), rtf.rfind("\\red7\\green13\\blue255"));
  EXPECT_NE(rtf.find("\\ql\\cf2 l = 4.50\\cf1  m"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\cf3 Kopf"), std::string::npos) << rtf;  // the template's red, renumbered
}

// Both forms are saved through the host-file boundary: the open failure hook reaches them.
TEST_F(VarDefRtfTest, OutputFailsCleanlyUnderTheOpenFailureHook) {
  CVarDef list;
  FillEveryKind(list);
  // Both target files exist beforehand with known contents.
  m_dir.Write("print.rtf", "alt");
  m_dir.Write("conv.rtf", "alt");
  const std::string print = WinPath("print.rtf"), conv = WinPath("conv.rtf");
  quvotest::ExpectSavesFailCleanly({
      {"printable", m_dir.Host("print.rtf"), 0, [&] { return list.WriteRtf(print.c_str(), FALSE); }, true},
      {"conversion", m_dir.Host("conv.rtf"), 0, [&] { return list.WriteRtf(conv.c_str(), TRUE); }, true},
  });
  // Clears the open-failure settings so that later file opens behave normally.
  winplat::ClearOpenFailuresForTests();
  EXPECT_TRUE(TempFolderEmpty()) << "temporary picture files are left";
}

TEST_F(VarDefRtfTest, FailuresLeaveNoFileAndTheDocumentPartAlone) {
  CVarDef list;
  AddVariable(list, "d", "x", "1", "m");
  // An empty path, a path in a folder that does not exist, and a null document part each make the
  // call return FALSE.
  EXPECT_FALSE(list.WriteRtf("", FALSE));
  EXPECT_FALSE(list.WriteRtf(WinPath("missing\\o.rtf").c_str(), FALSE));
  EXPECT_FALSE(list.ConvertToDocument(nullptr));

  // No temporary folder to write in.
  setenv("TMPDIR", (m_root / "missing").c_str(), 1);
  CFakeDocumentPart part;
  EXPECT_FALSE(list.ConvertToDocument(&part));
  EXPECT_EQ(part.calls, 0);
  // Nothing but the temporary folder, still empty, is in the test folder.
  std::vector<std::filesystem::path> made(std::filesystem::directory_iterator(m_root), {});
  EXPECT_EQ(made, std::vector<std::filesystem::path>{m_tmp});
  EXPECT_TRUE(TempFolderEmpty());
}

}  // namespace
