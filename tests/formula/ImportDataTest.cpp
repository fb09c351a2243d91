#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formula/ExportsTree.h"
#include "formula/ImportData.h"
#include "platform/win/winplat_files.h"
#include "tests/formula/ProjectFolder.h"
#include "tests/support/StringLists.h"

namespace {

using quvotest::ToVector;

TEST(SplitVarPathTest, CutsAtEveryBackslash) {
  struct Case {
    const char* path;
    const char* file;
    std::vector<std::string> parts;
  } cases[] = {
      {"", "", {}},
      {"Pos 1", "Pos 1.qxx", {}},
      {"Pos 1\\Auflager\\A", "Pos 1.qxx", {"Auflager", "A"}},
      {"P\\\\A", "P.qxx", {"", "A"}},  // an empty part between two backslashes counts
      {"P\\A\\", "P.qxx", {"A"}},      // a trailing backslash adds none
      {"\\A", ".qxx", {"A"}},
  };
  for (const Case& c : cases) {
    CString file = "stale";
    CStringArray parts;
    parts.Add("stale");
    SplitVarPath(c.path, file, parts);
    EXPECT_STREQ(file, c.file) << c.path;
    EXPECT_EQ(ToVector(parts), c.parts) << c.path;
  }
}

TEST(SplitVarPathTest, OnlyPlainNamesArePositions) {
  struct Case {
    const char* name;
    BOOL plain;
  } cases[] = {
      {"Pos 1", TRUE},        {"1 Träger", TRUE}, {"a.b", TRUE},         {"", FALSE},
      {"..", FALSE},          {"a..b", FALSE},    {"../x", FALSE},       {"sub/x", FALSE},
      {"/etc/passwd", FALSE}, {"C:", FALSE},      {"C:x", FALSE},        {"a\tb", FALSE},
  };
  for (const Case& c : cases) EXPECT_EQ(IsPlainPositionName(c.name), c.plain) << c.name;
}

TEST(ImpValTest, CopyStartsWithoutMessageAndAssignmentKeepsTheTargetsMessage) {
  CImportData::ImpVal source;
  source.varPath = "P\\A";
  source.desc = "Auflager";
  source.varName = "A";
  source.value = 3.5;
  source.unit = "kN";
  source.message = "source message";

  CImportData::ImpVal copy(source);
  EXPECT_STREQ(copy.varPath, "P\\A");
  EXPECT_STREQ(copy.desc, "Auflager");
  EXPECT_STREQ(copy.varName, "A");
  EXPECT_EQ(copy.value, 3.5);
  EXPECT_STREQ(copy.unit, "kN");
  EXPECT_TRUE(copy.message.IsEmpty());

  CImportData::ImpVal target;
  target.message = "target message";
  target = source;
  EXPECT_STREQ(target.varName, "A");
  EXPECT_STREQ(target.message, "target message");
}

// An array that grows, inserts or removes moves its records; each keeps its own message.
TEST(ImpValTest, RecordsInAnArrayKeepTheirMessages) {
  CArray<CImportData::ImpVal, const CImportData::ImpVal&> values;
  auto message = [](int i) { return "Meldung " + std::to_string(i); };
  for (int i = 0; i < 40; ++i) {
    CImportData::ImpVal record;
    record.varName = std::to_string(i).c_str();
    values.Add(record);
    values[i].message = message(i).c_str();
  }
  values.RemoveAt(0, 2);
  CImportData::ImpVal inserted;
  inserted.varName = "neu";
  values.InsertAt(1, inserted);
  ASSERT_EQ(values.GetSize(), 39);
  EXPECT_STREQ(values[1].varName, "neu");
  EXPECT_TRUE(values[1].message.IsEmpty());
  for (INT_PTR i = 0; i < values.GetSize(); ++i) {
    if (i == 1) continue;
    const int original = static_cast<int>(i < 1 ? i + 2 : i + 1);
    EXPECT_STREQ(values[i].varName, std::to_string(original).c_str()) << i;
    EXPECT_EQ(std::string(values[i].message), message(original)) << i;
  }
}

class ImportRefreshTest : public ProjectFolderTest {
 protected:
  void SetUp() override {
    ProjectFolderTest::SetUp();
    MakePosition("Pos 1.qxx", [](HQXELEM root) {
      HQXELEM exports = QXDOM_AddChildElement(root, "exports");
      QXDOM_SetDouble(exports, "val", 7.0);
      QXDOM_SetString(exports, "unit", "m");
      AddValue(exports, "Top", "T", 1.5, "kNm");
      HQXELEM lager = AddFolder(exports, "Auflager");
      AddValue(lager, "A", "A", 42.0, "kN");
    });
    MakePosition("NoExports.qxx", [](HQXELEM root) { QXDOM_AddChildElement(root, "input"); });
    // Sources that cannot be read for their size: one over a position's limit (sparse), one that reads longer
    // than its size says.
    MakePosition("Large.qxx", [](HQXELEM root) { QXDOM_AddChildElement(root, "exports"); });
    std::filesystem::resize_file(m_project / "Large.qxx", winplat::LimitOf(winplat::FileKind::kPosition).maxBytes + 1);
    std::filesystem::create_symlink("/proc/self/status", m_project / "Status.qxx");
    // A valid position outside the project folder: no import path may reach it.
    MakePosition((m_root / "outside.qxx").string(), [](HQXELEM root) {
      HQXELEM exports = QXDOM_AddChildElement(root, "exports");
      AddValue(exports, "A", "A", 99.0, "kN");
    });
  }
};

TEST_F(ImportRefreshTest, ReadsTheAddressedValueOrKeepsTheOldOneWithAMessage) {
  const std::string outside = (m_root / "outside").string();
  struct Case {
    std::string path;
    int code;
    double value;
    const char* unit;
    std::string message;
  } cases[] = {
      {"", 0, 12.5, "kN", ""},
      {"Pos 1", 0, 7.0, "m", ""},  // no description part: the exports element itself
      {"Pos 1\\Top", 0, 1.5, "kNm", ""},
      {"Pos 1\\Auflager\\A", 0, 42.0, "kN", ""},
      {"pos 1\\Auflager\\A", 0, 42.0, "kN", ""},  // file names are found ignoring case
      {"Pos 1\\Auflager\\B", 2, 12.5, "kN", "Datei 'Pos 1.qxx': Variable 'B' nicht gefunden (alter Wert:12.50 kN)."},
      {"Pos 1\\auflager\\A", 2, 12.5, "kN", "Datei 'Pos 1.qxx': Variable 'A' nicht gefunden (alter Wert:12.50 kN)."},
      {"Pos 1\\A", 2, 12.5, "kN", "Datei 'Pos 1.qxx': Variable 'A' nicht gefunden (alter Wert:12.50 kN)."},
      {"NoExports", 2, 12.5, "kN", "Datei 'NoExports.qxx': Variable 'NoExports' nicht gefunden (alter Wert:12.50 kN)."},
      {"NoExports\\X", 2, 12.5, "kN", "Datei 'NoExports.qxx': Variable 'X' nicht gefunden (alter Wert:12.50 kN)."},
      {"Missing\\A", 1, 12.5, "kN", "Datei 'Missing.qxx' nicht gefunden (alter Wert N=12.50 kN)."},
      {"Large\\A", 1, 12.5, "kN",
       "Datei 'Large.qxx' kann nicht gelesen werden: die Datei ist gr\xF6\xDF" "er als die 1024 MB, die das System von einer Positionsdatei liest "
       "(alter Wert N=12.50 kN)."},
      {"Status\\A", 1, 12.5, "kN",
       "Datei 'Status.qxx' kann nicht gelesen werden: die Datei liest sich l\xE4nger, als ihre Gr\xF6\xDF" "e angibt (alter Wert N=12.50 kN)."},
      {"..\\outside\\A", 1, 12.5, "kN", "Datei '...qxx' nicht gefunden (alter Wert N=12.50 kN)."},
      {"../outside\\A", 1, 12.5, "kN", "Datei '../outside.qxx' nicht gefunden (alter Wert N=12.50 kN)."},
      {outside + "\\A", 1, 12.5, "kN", "Datei '" + outside + ".qxx' nicht gefunden (alter Wert N=12.50 kN)."},
      {"C:" + outside + "\\A", 1, 12.5, "kN", "Datei 'C:" + outside + ".qxx' nicht gefunden (alter Wert N=12.50 kN)."},
  };
  for (const Case& c : cases) {
    CImportData::ImpVal impVal;
    impVal.varPath = c.path.c_str();
    impVal.varName = "N";
    impVal.value = 12.5;
    impVal.unit = "kN";
    impVal.message = "old";
    // Twice: a second refresh gives the same result and message.
    for (int round = 0; round < 2; ++round) {
      EXPECT_EQ(impVal.Refresh(), c.code) << c.path;
      EXPECT_EQ(impVal.value, c.value) << c.path;
      EXPECT_STREQ(impVal.unit, c.unit) << c.path;
      EXPECT_EQ(std::string(impVal.message), c.message) << c.path;
    }
  }
}

TEST_F(ImportRefreshTest, ExportValueWrittenByOnePositionIsImportedByAnother) {
  MakePosition("Stuetze.qxx", [](HQXELEM root) {
    HQXELEM exports = QXDOM_AddChildElement(root, "exports");
    WriteExportValue(exports, "Lager\\Kopf", "Kopf", "Nk", 3.25, "kN");
  });
  CImportData::ImpVal impVal;
  impVal.varPath = "Stuetze\\Lager\\Kopf";
  EXPECT_EQ(impVal.Refresh(), 0);
  EXPECT_EQ(impVal.value, 3.25);
  EXPECT_STREQ(impVal.unit, "kN");
}

TEST(ImportDataTest, ContainerRoundTripAndBoundedCounts) {
  HQXDOC doc = QXDOM_CreateDoc("");
  HQXELEM root = QXDOM_GetRootElement(doc);

  CImportData written;
  written.m_values.SetSize(2);
  written.m_values[0].varPath = "P\\A";
  written.m_values[0].desc = "Ä";
  written.m_values[0].varName = "A";
  written.m_values[0].value = 0.1;
  written.m_values[0].unit = "kN";
  written.m_values[1].varPath = "Q";
  written.m_values[1].value = -2.0;
  HQXELEM element = QXDOM_AddChildElement(root, "imports");
  written.WriteData(element);

  CImportData read;
  read.ReadData(element);
  ASSERT_EQ(read.m_values.GetSize(), 2);
  EXPECT_STREQ(read.m_values[0].varPath, "P\\A");
  EXPECT_STREQ(read.m_values[0].desc, "Ä");
  EXPECT_STREQ(read.m_values[0].varName, "A");
  EXPECT_EQ(read.m_values[0].value, 0.1);
  EXPECT_STREQ(read.m_values[0].unit, "kN");
  EXPECT_STREQ(read.m_values[1].varPath, "Q");
  EXPECT_EQ(read.m_values[1].value, -2.0);

  // Stored counts and indices come from outside: the list stays bounded, other indices are skipped.
  struct Case {
    const char* count;
    INT_PTR size;
  } cases[] = {{"-5", 0}, {"3", 3}, {"2147483647", kMaxStoredImportValues}, {"junk", 0}};
  for (const Case& c : cases) {
    HQXELEM hostile = QXDOM_AddChildElement(root, "hostile");
    QXDOM_SetString(hostile, "numOfValues", c.count);
    for (const char* idx : {"-1", "1", "2147483647", "3"}) {
      HQXELEM value = QXDOM_AddChildElement(hostile, "value");
      QXDOM_SetString(value, "idx", idx);
      QXDOM_SetString(value, "varName", idx);
    }
    read.ReadData(hostile);
    ASSERT_EQ(read.m_values.GetSize(), c.size) << c.count;
    for (INT_PTR i = 0; i < read.m_values.GetSize(); ++i)
      EXPECT_STREQ(read.m_values[i].varName, i == 1 ? "1" : (i == 3 ? "3" : "")) << c.count << " " << i;
  }
  QXDOM_CloseDoc(doc);
}

TEST(ExportsTreeTest, PathLevelsBecomeFoldersAndALabelIsWrittenOnce) {
  HQXDOC doc = QXDOM_CreateDoc("");
  HQXELEM exports = QXDOM_AddChildElement(QXDOM_GetRootElement(doc), "exports");

  WriteExportValue(exports, "Auflager\\A", "A", "Av", 1.0, "kN");
  WriteExportValue(exports, "Auflager\\A", "A", "Av", 2.5, "kN");  // same element again
  WriteExportValue(exports, "Auflager\\B", "B", "Bv", 3.0, "kN");
  WriteExportValue(exports, "M", "Moment", "M", 4.0, "kNm");       // no "\": the label names the value

  HQXELEM folder = QXDOM_GetFirstChild(exports);
  ASSERT_STREQ(QXDOM_GetElementName(folder), "folder");
  EXPECT_STREQ(QXDOM_GetString(folder, "desc"), "Auflager");
  HQXELEM a = QXDOM_GetFirstChild(folder);
  ASSERT_STREQ(QXDOM_GetElementName(a), "value");
  EXPECT_STREQ(QXDOM_GetString(a, "desc"), "A");
  EXPECT_STREQ(QXDOM_GetString(a, "varName"), "Av");
  EXPECT_EQ(QXDOM_GetDouble(a, "val"), 2.5);
  EXPECT_STREQ(QXDOM_GetString(a, "unit"), "kN");
  HQXELEM b = QXDOM_GetNextChild(a);
  EXPECT_STREQ(QXDOM_GetString(b, "desc"), "B");
  EXPECT_EQ(QXDOM_GetNextChild(b), nullptr);
  HQXELEM m = QXDOM_GetNextChild(folder);
  ASSERT_STREQ(QXDOM_GetElementName(m), "value");
  EXPECT_STREQ(QXDOM_GetString(m, "desc"), "Moment");
  EXPECT_EQ(QXDOM_GetNextChild(m), nullptr);

  // A label equal to a folder's "desc" at that level writes onto the folder.
  WriteExportValue(exports, "x", "Auflager", "F", 5.0, "kN");
  EXPECT_STREQ(QXDOM_GetString(folder, "varName"), "F");
  EXPECT_EQ(QXDOM_GetDouble(folder, "val"), 5.0);
  EXPECT_EQ(QXDOM_GetFirstChild(folder), a);
  EXPECT_EQ(QXDOM_GetNextChild(m), nullptr);
  QXDOM_CloseDoc(doc);
}

}  // namespace
