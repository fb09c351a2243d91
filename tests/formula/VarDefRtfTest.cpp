// The variable definitions written as RTF through the export library and read back by a real RTF reader
// (unrtf, when it is installed).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "formula/VarDef.h"
#include "formula/VarDefDocumentPart.h"
#include "platform/win/codepage.h"
#include "platform/win/pathmap.h"

extern char** environ;

namespace {

std::string FindUnrtf() {
  const char* path = getenv("PATH");
  const std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  for (;;) {
    const size_t end = dirs.find(':', start);
    const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const std::string candidate = (dir.empty() ? "." : dir) + "/unrtf";
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    if (end == std::string::npos) return {};
    start = end + 1;
  }
}

// Runs unrtf (argument vector, no shell) in the given mode; its standard output is returned.
std::string RunUnrtf(const std::string& program, const std::string& mode, const std::string& rtfFile,
                     const std::string& outFile) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> args = {program, "--nopict", mode, rtfFile};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  EXPECT_EQ(rc, 0) << "unrtf did not start";
  if (rc != 0) return {};
  int status = 0;
  EXPECT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "unrtf failed on " << rtfFile;
  std::ifstream in(outFile, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A PNG of w x h pixels as far as the export library reads it (signature, IHDR, IEND).
std::string SmallPng(unsigned w, unsigned h) {
  auto be32 = [](std::string& s, unsigned v) {
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
  };
  std::string s("\x89PNG\r\n\x1a\n", 8);
  be32(s, 13);
  s += "IHDR";
  be32(s, w);
  be32(s, h);
  s += std::string("\x08\x02\x00\x00\x00", 5);
  be32(s, 0);
  be32(s, 0);
  s += "IEND";
  be32(s, 0);
  return s;
}

// An enhanced-metafile header record with a frame of w x h hundredths of a millimetre.
std::string SmallEmf(int w, int h) {
  auto le32 = [](std::string& s, int v) {
    const unsigned u = static_cast<unsigned>(v);
    for (int shift = 0; shift < 32; shift += 8) s += static_cast<char>((u >> shift) & 0xFF);
  };
  std::string s;
  le32(s, 1);
  le32(s, 108);
  for (int v : {0, 0, 100, 100, 0, 0, w, h}) le32(s, v);
  le32(s, 0x464D4520);
  s.resize(108, '\0');
  return s;
}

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
  Add<CVarDef::CVarDefHeader>(list, CVarDef::TYPE_HEADER)->m_sTitle = "Lastannahmen";
  AddVariable(list, "Spannweite", "l", "4.5", "m");
  list.GetEntry(1)->m_nFormat = 3;
  list.GetEntry(1)->m_nTextHeight = 12;
  AddVariable(list, "Streckenlast", "q", "l*2", "kN/m", 3);
  auto* formula = Add<CVarDef::CVarDefFormula>(list, CVarDef::TYPE_FORMULA);
  formula->m_sDesc = "Moment {max} a\\b";
  formula->m_sUnit = "kNm";
  formula->m_val.SetText("q*l^2/8");
  formula->m_nDigits = 1;
  auto* sum = Add<CVarDef::CVarDefTableSum>(list, CVarDef::TYPE_TABLESUM);
  sum->m_sDesc = "Summe";
  sum->m_sVarName = "s";
  sum->m_sUnit = "kN";
  AddImport(list, "Pos1\\St\xfctzen\\N", "N", 12.5, "kN");
  list.Add(nullptr);
  auto* text = Add<CVarDef::CVarDefText>(list, CVarDef::TYPE_TEXT);
  text->m_sText = "Nachweis erf\xfcllt";
  auto* picture = Add<CVarDef::CVarDefPicture>(list, CVarDef::TYPE_PICTURE);
  picture->m_sFileName = "C:\\bilder.alt\\foto.png";
  SetBytes(picture->m_fileBuffer, SmallPng(40, 20));
  picture->m_dWidth = 4;
  auto* sketch = Add<CVarDef::CVarDefSkizze>(list, CVarDef::TYPE_SKIZZE);
  SetBytes(sketch->m_fileBuffer, SmallEmf(3000, 2000));
  sketch->m_dWidth = 3;
  sketch->m_dHeight = 2;
  Add<CVarDef::CVarDefPicture>(list, CVarDef::TYPE_PICTURE);  // no contents: skipped
  AddVariable(list, "Fl\xe4" "che", "A", "2", "m\xb2");
  list.m_bPageBreak = TRUE;
}

// Records what a document part receives.
class CFakeDocumentPart : public IVarDefDocumentPart {
 public:
  void TakeConvertedRtf(const CString& rtf) override {
    ++calls;
    text = rtf.str();
  }
  int calls = 0;
  std::string text;
};

// A private folder that is the temporary folder while a test runs.
class VarDefRtfTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "quvo-vardefrtf-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_root = pattern;
    m_tmp = m_root / "tmp";
    std::filesystem::create_directory(m_tmp);
    const char* previous = getenv("TMPDIR");
    m_hadTmpDir = previous != nullptr;
    if (previous) m_previousTmpDir = previous;
    setenv("TMPDIR", m_tmp.c_str(), 1);
    m_unrtf = FindUnrtf();
  }
  void TearDown() override {
    if (m_hadTmpDir) setenv("TMPDIR", m_previousTmpDir.c_str(), 1);
    else unsetenv("TMPDIR");
    std::error_code ec;
    std::filesystem::remove_all(m_root, ec);
  }

  std::string WinPath(const std::string& name) const { return winplat::ToWindowsPath((m_root / name).string()); }
  bool TempFolderEmpty() const { return std::filesystem::is_empty(m_tmp); }
  std::string TextOf(const std::string& name) {
    return RunUnrtf(m_unrtf, "--text", (m_root / name).string(), (m_root / (name + ".txt")).string());
  }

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

  std::filesystem::path m_root, m_tmp;
  std::string m_unrtf;
  bool m_hadTmpDir = false;
  std::string m_previousTmpDir;
};

TEST_F(VarDefRtfTest, PrintableFormHoldsEveryKindInListOrder) {
  CVarDef list;
  FillEveryKind(list);
  ASSERT_TRUE(list.WriteRtf(WinPath("out.rtf").c_str(), FALSE));
  EXPECT_TRUE(TempFolderEmpty()) << "temporary picture files are left";

  const std::string rtf = ReadFile(m_root / "out.rtf");
  EXPECT_NE(rtf.find("\\fs24 \\i \\b \\ql Spannweite"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\pngblip"), std::string::npos);
  EXPECT_NE(rtf.find("\\emfblip"), std::string::npos);
  EXPECT_EQ(rtf.find("\\cf2"), std::string::npos);

  if (m_unrtf.empty()) GTEST_SKIP() << "unrtf is not installed";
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
  const std::string html = RunUnrtf(m_unrtf, "--html", (m_root / "out.rtf").string(), (m_root / "out.html").string());
  const size_t rule = html.rfind("<hr>");
  ASSERT_NE(rule, std::string::npos) << html;
  EXPECT_LT(html.find("A = 2.00"), rule);
}

// Rows of one sort share a table; a heading, text or picture ends it, a picture without contents does not.
TEST_F(VarDefRtfTest, PrintableFormGathersRowsOfOneSortInOneTable) {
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
    const std::string rtf = ReadFile(m_root / "t.rtf");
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
  struct Case {
    BOOL output, conversion, written;
  } cases[] = {{TRUE, FALSE, TRUE}, {FALSE, FALSE, FALSE}, {FALSE, TRUE, TRUE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "output " << c.output << " conversion " << c.conversion);
    std::filesystem::remove(m_root / "o.rtf");
    CVarDef list;
    AddVariable(list, "d", "x", "1", "m");
    list.m_bOutput = c.output;
    EXPECT_EQ(list.WriteRtf(WinPath("o.rtf").c_str(), c.conversion), c.written);
    EXPECT_EQ(std::filesystem::exists(m_root / "o.rtf"), c.written != FALSE);
  }
}

TEST_F(VarDefRtfTest, ConversionFormBecomesTheDocumentText) {
  CVarDef list;
  FillEveryKind(list);
  list.m_bOutput = FALSE;
  CFakeDocumentPart part;
  ASSERT_TRUE(list.ConvertToDocument(&part));
  EXPECT_EQ(part.calls, 1);
  EXPECT_TRUE(TempFolderEmpty()) << "the temporary RTF file is left";

  const std::string& rtf = part.text;
  EXPECT_NE(rtf.find("\\red7\\green13\\blue255"), std::string::npos) << rtf;
  EXPECT_EQ(rtf.find("\\red0\\green0\\blue255"), std::string::npos);
  for (const char* cell : {"\\ql\\cf2 l = 4.50\\cf1  m", "\\ql\\cf2 q = l*2 = 9.000\\cf1  kN/m",
                           "\\ql\\cf2 q*l^2/8 = 22.8\\cf1  kNm", "\\ql\\cf2 s = 36.28\\cf1  kN",
                           "\\ql\\cf2 N == 12.50\\cf1  kN"}) {
    EXPECT_NE(rtf.find(cell), std::string::npos) << cell << "\n" << rtf;
  }
  for (const char* absent : {"\\pict", "\\page"}) EXPECT_EQ(rtf.find(absent), std::string::npos) << absent;
  // Each row is its own table.
  size_t rows = 0;
  for (size_t at = rtf.find("\\trowd"); at != std::string::npos; at = rtf.find("\\trowd", at + 1)) ++rows;
  EXPECT_EQ(rows, 6u);

  if (m_unrtf.empty()) GTEST_SKIP() << "unrtf is not installed";
  std::ofstream(m_root / "doc.rtf", std::ios::binary) << rtf;
  ExpectInOrder(TextOf("doc.rtf"), {"Lastannahmen", "Spannweite", "l = 4.50 m", "q = l*2 = 9.000 kN/m",
                                    "Moment {max} a\\b", "q*l^2/8 = 22.8 kNm", "s = 36.28 kN",
                                    "Pos1 - St\xfctzen - N", "N == 12.50 kN", "Nachweis erf\xfcllt",
                                    "A = 2.00 m\xb2"});
}

TEST_F(VarDefRtfTest, FailuresLeaveNoFileAndTheDocumentPartAlone) {
  CVarDef list;
  AddVariable(list, "d", "x", "1", "m");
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
