/*
 * Tests for the variable-definition list CVarDef: how entries are created, stored to and read from
 * the XML document (current form, legacy form and out-of-range counts or indices), evaluated and
 * exported. Entries are made through CVarDef::CreateEntry and appended with Add. Evaluate then
 * links each entry's parser scope to the one before it, fills computed values and resets running
 * sums. Values read back only after Evaluate reflect the formulas. Further tests cover
 * UpdateAndEvaluate, which refreshes imports from their source positions and offers failed ones
 * through a prompt, and the finder that lists a position's import sources with their changed
 * flags.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formula/DlgImpValWarning.h"
#include "formula/VarDef.h"
#include "formula/VarDefFinder.h"
#include "platform/win/winplat_msgbox.h"
#include "platform/win/winuser.h"
#include "resources/ResourceIds.h"
#include "tests/formula/FormulaTestSupport.h"
#include "tests/formula/ProjectFolder.h"
#include "tests/support/StringLists.h"

namespace {

using Variable = CVarDef::CVarDefVariable;
using TableSum = CVarDef::CVarDefTableSum;

// Gives each description the form "Beschreibung " plus the name, so that tests can tell
// descriptions apart. The unit is always "m".
Variable* AddVariable(CVarDef& list, const char* name, const char* formula, BOOL exported = FALSE) {
  auto* variable = static_cast<Variable*>(CVarDef::CreateEntry(CVarDef::TYPE_VARIABLE));
  variable->m_sVarName = name;
  variable->m_sDesc = CString("Beschreibung ") + name;
  variable->m_sUnit = "m";
  variable->m_val.SetText(formula);
  variable->m_bExported = exported;
  list.Add(variable);
  return variable;
}

// Adds a table sum named as given, described "Summe", in kN. Its value is set only by Evaluate.
TableSum* AddSum(CVarDef& list, const char* name, BOOL exported = FALSE) {
  auto* sum = static_cast<TableSum*>(CVarDef::CreateEntry(CVarDef::TYPE_TABLESUM));
  sum->m_sVarName = name;
  sum->m_sDesc = "Summe";
  sum->m_sUnit = "kN";
  sum->m_bExported = exported;
  list.Add(sum);
  return sum;
}

// The value given here is the stored one. Reading the list or calling UpdateAndEvaluate may
// replace it with the value from the source position.
CVarDef::CVarDefImpVal* AddImport(CVarDef& list, const char* path, const char* name, double value) {
  auto* entry = static_cast<CVarDef::CVarDefImpVal*>(CVarDef::CreateEntry(CVarDef::TYPE_IMPVAL));
  entry->m_impVal.varPath = path;
  entry->m_impVal.varName = name;
  entry->m_impVal.desc = "importiert";
  entry->m_impVal.unit = "kN";
  entry->m_impVal.value = value;
  list.Add(entry);
  return entry;
}

void AddPlain(CVarDef& list, int type) { list.Add(CVarDef::CreateEntry(type)); }

using quvotest::ToVector;

// Each kind is created with its defaults and owns the right fields.
TEST(VarDefTest, CreateEntryMakesEveryKindWithDefaults) {
  // The loop runs from -1 to 8, one beyond each end of the valid kinds 0 to 7, and expects null
  // outside that range.
  for (int type = -1; type <= 8; ++type) {
    CVarDef::CVarDefEntry* entry = CVarDef::CreateEntry(type);
    if (type < 0 || type > 7) {
      EXPECT_EQ(entry, nullptr) << type;
      continue;
    }
    ASSERT_NE(entry, nullptr) << type;
    EXPECT_EQ(entry->GetType(), type);
    EXPECT_EQ(entry->m_nFormat, 0);
    EXPECT_EQ(entry->m_nDigits, 2);
    EXPECT_EQ(entry->m_nTextHeight, 0);
    // Only import entries carry an import note.
    EXPECT_EQ(entry->GetImportNote() != nullptr, type == CVarDef::TYPE_IMPVAL);
    delete entry;
  }
}

// Each test gets a fresh XML document whose root has an "input" child. WriteData and ReadData work
// on that child, and Vardef returns its first "vardef" child.
class VarDefStoreTest : public ProjectFolderTest {
 protected:
  void SetUp() override {
    ProjectFolderTest::SetUp();
    m_doc = QXDOM_CreateDoc("");
    m_input = QXDOM_AddChildElement(QXDOM_GetRootElement(m_doc), "input");
  }
  void TearDown() override { QXDOM_CloseDoc(m_doc); }
  HQXELEM Vardef() const { return QXDOM_FindFirstChild(m_input, "vardef"); }

  HQXDOC m_doc = nullptr;
  HQXELEM m_input = nullptr;
};

TEST_F(VarDefStoreTest, AllEightKindsRoundTrip) {
  // The source position exports A = 4.5 kN, so the import "Src\A" is refreshed to 4.5 when the
  // list is read back.
  MakePosition("Src.qxx", [](HQXELEM root) {
    AddValue(QXDOM_AddChildElement(root, "exports"), "A", "A", 4.5, "kN");
  });
  CVarDef list;
  list.m_bPageBreak = TRUE;
  // "2,5" uses a decimal comma and is read back as the constant 2.5.
  Variable* a = AddVariable(list, "a", "2,5", TRUE);
  a->m_nFormat = 0x21;
  a->m_nDigits = 3;
  a->m_nTextHeight = 12;
  AddVariable(list, "b", "max(a;3)*2");
  auto* header = static_cast<CVarDef::CVarDefHeader*>(CVarDef::CreateEntry(CVarDef::TYPE_HEADER));
  header->m_sTitle = "Lasten äöü";
  list.Add(header);
  auto* formula = static_cast<CVarDef::CVarDefFormula*>(CVarDef::CreateEntry(CVarDef::TYPE_FORMULA));
  formula->m_sDesc = "Zeile";
  formula->m_sUnit = "kN";
  formula->m_val.SetText("b+1");
  list.Add(formula);
  auto* text = static_cast<CVarDef::CVarDefText*>(CVarDef::CreateEntry(CVarDef::TYPE_TEXT));
  text->m_sText = "frei";
  list.Add(text);
  auto* picture = static_cast<CVarDef::CVarDefPicture*>(CVarDef::CreateEntry(CVarDef::TYPE_PICTURE));
  picture->m_sFileName = "bild.png";
  // All 256 byte values are stored, so every possible byte must round-trip.
  for (int i = 0; i < 256; ++i) picture->m_fileBuffer.Add(static_cast<BYTE>(i));
  picture->m_dWidth = 8.5;
  picture->m_dHeight = 4.25;
  list.Add(picture);
  auto* sketch = static_cast<CVarDef::CVarDefSkizze*>(CVarDef::CreateEntry(CVarDef::TYPE_SKIZZE));
  sketch->m_fileBuffer.Add(0);
  sketch->m_fileBuffer.Add(0xFF);
  sketch->m_dWidth = 3.0;
  list.Add(sketch);
  AddImport(list, "Src\\A", "NA", 1.0);
  TableSum* sum = AddSum(list, "s", TRUE);
  // Makes 10 slots in all. The gap is written and read back as an empty slot 9.
  list.Add(nullptr);  // a gap of the stored form
  list.Evaluate();
  EXPECT_EQ(sum->m_dValue, 1.0);  // the import only: the sketch before it reset the sum

  list.WriteData(m_input);
  HQXELEM vardef = Vardef();
  ASSERT_NE(vardef, nullptr);
  // The stored count includes the null slot.
  EXPECT_EQ(QXDOM_GetDouble(vardef, "version"), 1.1);
  EXPECT_EQ(QXDOM_GetInt(vardef, "numOfEntries"), 10);
  EXPECT_EQ(QXDOM_GetInt(vardef, "bPageBreak"), 1);
  HQXELEM first = QXDOM_FindFirstChild(vardef, "entry");
  EXPECT_EQ(QXDOM_GetInt(first, "idx"), 0);
  EXPECT_EQ(QXDOM_FindFirstChild(first, "val"), nullptr);  // a constant has no formula child
  HQXELEM second = QXDOM_FindNextChild(first, "entry");
  EXPECT_STREQ(QXDOM_GetString(QXDOM_FindFirstChild(second, "val"), "exp"), "max(a;3)*2");
  // b = max(2.5; 3) * 2 = 6.
  EXPECT_EQ(QXDOM_GetDouble(second, "val"), 6.0);  // formulas are evaluated while written

  CVarDef read;
  read.ReadData(m_input);
  ASSERT_EQ(read.GetSize(), 10);
  EXPECT_TRUE(read.m_bPageBreak);
  EXPECT_EQ(read.GetEntry(9), nullptr);
  for (int i = 0; i < 9; ++i) {
    ASSERT_NE(read.GetEntry(i), nullptr) << i;
    EXPECT_EQ(read.GetEntry(i)->GetType(), list.GetEntry(i)->GetType()) << i;
    EXPECT_EQ(read.GetEntry(i)->m_nFormat, list.GetEntry(i)->m_nFormat) << i;
    EXPECT_EQ(read.GetEntry(i)->m_nDigits, list.GetEntry(i)->m_nDigits) << i;
    EXPECT_EQ(read.GetEntry(i)->m_nTextHeight, list.GetEntry(i)->m_nTextHeight) << i;
  }
  auto* ra = static_cast<Variable*>(read.GetEntry(0));
  EXPECT_STREQ(ra->m_sVarName, "a");
  EXPECT_STREQ(ra->m_sDesc, "Beschreibung a");
  EXPECT_STREQ(ra->m_sUnit, "m");
  EXPECT_TRUE(ra->m_val.IsConstant());
  EXPECT_EQ(ra->m_val.GetStoredValue(), 2.5);
  EXPECT_TRUE(ra->m_bExported);
  auto* rb = static_cast<Variable*>(read.GetEntry(1));
  EXPECT_FALSE(rb->m_val.IsConstant());
  EXPECT_STREQ(rb->m_val.GetFormula(), "max(a;3)*2");
  EXPECT_FALSE(rb->m_bExported);
  EXPECT_STREQ(static_cast<CVarDef::CVarDefHeader*>(read.GetEntry(2))->m_sTitle, "Lasten äöü");
  auto* rf = static_cast<CVarDef::CVarDefFormula*>(read.GetEntry(3));
  EXPECT_STREQ(rf->m_sDesc, "Zeile");
  EXPECT_STREQ(rf->m_sUnit, "kN");
  EXPECT_STREQ(rf->m_val.GetFormula(), "b+1");
  EXPECT_STREQ(static_cast<CVarDef::CVarDefText*>(read.GetEntry(4))->m_sText, "frei");
  auto* rp = static_cast<CVarDef::CVarDefPicture*>(read.GetEntry(5));
  EXPECT_STREQ(rp->m_sFileName, "bild.png");
  ASSERT_EQ(rp->m_fileBuffer.GetSize(), 256);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(rp->m_fileBuffer[i], i);
  EXPECT_EQ(rp->m_dWidth, 8.5);
  EXPECT_EQ(rp->m_dHeight, 4.25);
  auto* rs = static_cast<CVarDef::CVarDefSkizze*>(read.GetEntry(6));
  ASSERT_EQ(rs->m_fileBuffer.GetSize(), 2);
  EXPECT_EQ(rs->m_fileBuffer[1], 0xFF);
  EXPECT_EQ(rs->m_dWidth, 3.0);
  auto* ri = static_cast<CVarDef::CVarDefImpVal*>(read.GetEntry(7));
  EXPECT_STREQ(ri->m_impVal.varPath, "Src\\A");
  EXPECT_STREQ(ri->m_impVal.varName, "NA");
  EXPECT_EQ(ri->m_impVal.value, 4.5);  // refreshed from its source while read
  EXPECT_TRUE(ri->GetImportNote()->IsEmpty());
  auto* rt = static_cast<TableSum*>(read.GetEntry(8));
  EXPECT_STREQ(rt->m_sVarName, "s");
  // After reading, the sum keeps its stored 1.0 until the list is evaluated again.
  EXPECT_EQ(rt->m_dValue, 1.0);
  EXPECT_TRUE(rt->m_bExported);

  // The read list evaluates on its own: b = max(2.5; 3) * 2.
  read.Evaluate();
  EXPECT_EQ(rb->m_val.GetStoredValue(), 6.0);
  EXPECT_EQ(rf->m_val.GetStoredValue(), 7.0);
  // After evaluation the sum is 4.5: the sketch still resets it, and the import now holds the
  // refreshed 4.5.
  EXPECT_EQ(rt->m_dValue, 4.5);

  // An empty list removes "vardef" and writes nothing.
  CVarDef empty;
  empty.WriteData(m_input);
  EXPECT_EQ(Vardef(), nullptr);
}

TEST_F(VarDefStoreTest, LegacyFormIsRead) {
  // The legacy form uses "var" children with "name", "shortName" and "bHeader". Their idx values
  // 0, 2, 1 are out of order, and each is placed by its idx.
  HQXELEM vardef = QXDOM_AddChildElement(m_input, "vardef");
  QXDOM_SetInt(vardef, "numOfVars", 3);
  QXDOM_SetInt(vardef, "bPageBreak", 1);  // not part of the legacy form
  HQXELEM var = QXDOM_AddChildElement(vardef, "var");
  QXDOM_SetInt(var, "idx", 0);
  QXDOM_SetInt(var, "bHeader", 1);
  QXDOM_SetString(var, "name", "Geometrie");
  var = QXDOM_AddChildElement(vardef, "var");
  QXDOM_SetInt(var, "idx", 2);
  QXDOM_SetString(var, "name", "Höhe");
  QXDOM_SetString(var, "shortName", "h");
  QXDOM_SetDouble(var, "val", 0.0);
  // The stored formula uses "," between arguments and is read back with ";".
  QXDOM_SetString(QXDOM_AddChildElement(var, "val"), "exp", "max(b,2)");
  QXDOM_SetString(var, "unit", "cm");
  var = QXDOM_AddChildElement(vardef, "var");
  QXDOM_SetInt(var, "idx", 1);
  QXDOM_SetString(var, "name", "Breite");
  QXDOM_SetString(var, "shortName", "b");
  QXDOM_SetDouble(var, "val", 3.0);

  CVarDef list;
  list.ReadData(m_input);
  ASSERT_EQ(list.GetSize(), 3);
  EXPECT_FALSE(list.m_bPageBreak);
  ASSERT_EQ(list.GetEntry(0)->GetType(), CVarDef::TYPE_HEADER);
  EXPECT_STREQ(static_cast<CVarDef::CVarDefHeader*>(list.GetEntry(0))->m_sTitle, "Geometrie");
  auto* b = static_cast<Variable*>(list.GetEntry(1));
  auto* h = static_cast<Variable*>(list.GetEntry(2));
  ASSERT_EQ(b->GetType(), CVarDef::TYPE_VARIABLE);
  ASSERT_EQ(h->GetType(), CVarDef::TYPE_VARIABLE);
  EXPECT_STREQ(b->m_sDesc, "Breite");
  EXPECT_STREQ(b->m_sVarName, "b");
  EXPECT_EQ(b->m_val.GetStoredValue(), 3.0);
  EXPECT_STREQ(h->m_sDesc, "Höhe");
  EXPECT_STREQ(h->m_sUnit, "cm");
  EXPECT_STREQ(h->m_val.GetFormula(), "max(b;2)");
  EXPECT_EQ(h->m_nDigits, 2);
  list.Evaluate();
  // h = max(b; 2) = max(3; 2) = 3.
  EXPECT_EQ(h->m_val.GetStoredValue(), 3.0);
}

TEST_F(VarDefStoreTest, MissingOrDoubledVardefLeavesTheListAsItWas) {
  CVarDef list;
  AddVariable(list, "a", "1");
  // ReadData leaves the list unchanged when there is no "vardef", when there are two, or when it
  // is given a null element.
  list.ReadData(m_input);  // no "vardef"
  EXPECT_EQ(list.GetSize(), 1);
  QXDOM_AddChildElement(m_input, "vardef");
  QXDOM_AddChildElement(m_input, "vardef");
  list.ReadData(m_input);
  EXPECT_EQ(list.GetSize(), 1);
  list.ReadData(nullptr);
  EXPECT_EQ(list.GetSize(), 1);
}

// Counts and indices of a stored list come from outside: they never size the list beyond the bound, and
// entries whose index lies outside the list are dropped.
TEST_F(VarDefStoreTest, HostileCountsAndIndicesAreBounded) {
  // For each case, a version of null selects the legacy element names. Counts that are negative or
  // not numbers give an empty list, and counts that are too large are capped at
  // kMaxStoredVarDefEntries.
  struct Case {
    const char* version;  // null: legacy form
    const char* count;
    int size;
  } cases[] = {
      {"1.1", "3", 3},      {"1.1", "-7", 0},   {"1.1", "2147483647", kMaxStoredVarDefEntries},
      {"1.1", "junk", 0},   {nullptr, "3", 3},  {nullptr, "-2147483648", 0},
      {nullptr, "99999999999", kMaxStoredVarDefEntries},
  };
  for (const Case& c : cases) {
    QXDOM_DeleteAllElements(m_input, "vardef");
    HQXELEM vardef = QXDOM_AddChildElement(m_input, "vardef");
    if (c.version) QXDOM_SetString(vardef, "version", c.version);
    QXDOM_SetString(vardef, c.version ? "numOfEntries" : "numOfVars", c.count);
    // Indices -1 and the two extremes are dropped, "2" occurs twice, and "3" lies outside a list
    // of 3. So slot 0 holds "0#2", slot 2 the later "2#6", and "3#5" survives only in the capped
    // lists.
    const char* indices[] = {"-1", "2", "0", "2147483647", "-2147483648", "3", "2"};
    for (int n = 0; n < 7; ++n) {
      HQXELEM entry = QXDOM_AddChildElement(vardef, c.version ? "entry" : "var");
      QXDOM_SetString(entry, "idx", indices[n]);
      QXDOM_SetInt(entry, "type", CVarDef::TYPE_HEADER);
      QXDOM_SetInt(entry, "bHeader", 1);
      QXDOM_SetString(entry, c.version ? "title" : "name", (std::string(indices[n]) + "#" + std::to_string(n)).c_str());
    }
    // An entry of unknown kind at idx 1 is skipped, so slot 1 stays empty.
    HQXELEM unknown = QXDOM_AddChildElement(vardef, "entry");  // unknown kind: skipped
    QXDOM_SetInt(unknown, "idx", 1);
    QXDOM_SetInt(unknown, "type", 99);

    CVarDef list;
    list.ReadData(m_input);
    ASSERT_EQ(list.GetSize(), c.size) << c.count;
    const char* expected[] = {"0#2", nullptr, "2#6", "3#5"};  // a later entry of the same index wins
    for (int i = 0; i < list.GetSize() && i < 4; ++i) {
      auto* header = static_cast<CVarDef::CVarDefHeader*>(list.GetEntry(i));
      if (!expected[i]) {
        EXPECT_EQ(header, nullptr) << c.count << " slot " << i;
      } else {
        ASSERT_NE(header, nullptr) << c.count << " slot " << i;
        EXPECT_STREQ(header->m_sTitle, expected[i]) << c.count;
      }
    }
    for (int i = 4; i < list.GetSize(); ++i) ASSERT_EQ(list.GetEntry(i), nullptr);
    list.Evaluate();
    // Evaluating and writing a list with gaps must pass over the null slots.
    list.WriteData(m_input);  // gaps are skipped by every operation
  }
}

// An element of another kind is reported once and read on.
TEST_F(VarDefStoreTest, WrongStoredTypeIsReportedAndReadOn) {
  // The element says it is a text entry, but it is read into a header.
  HQXELEM element = QXDOM_AddChildElement(m_input, "entry");
  QXDOM_SetInt(element, "type", CVarDef::TYPE_TEXT);
  QXDOM_SetInt(element, "format", 1);
  QXDOM_SetString(element, "title", "Lasten");
  winplat::ClearMessageBoxLog();
  CVarDef::CVarDefHeader header;
  header.ReadData(element);
  const auto boxes = winplat::GetMessageBoxLog();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Wrong class type in CVarDefEntry::ReadData");
  EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OK));
  // After the single message box, the common fields and the title are still read, and the header
  // keeps its own type.
  EXPECT_EQ(header.m_nFormat, 1);
  EXPECT_STREQ(header.m_sTitle, "Lasten");
  EXPECT_EQ(header.GetType(), CVarDef::TYPE_HEADER);

  winplat::ClearMessageBoxLog();
  QXDOM_SetInt(element, "type", CVarDef::TYPE_HEADER);
  header.ReadData(element);
  EXPECT_TRUE(winplat::GetMessageBoxLog().empty());
}

// A bad digit count would become a printf precision.
TEST_F(VarDefStoreTest, StoredDigitsStayPrintable) {
  // A stored digit count of 2000000000 is capped at kMaxEntryDigits, -5 becomes 0, and a missing
  // count keeps the default of 2.
  HQXELEM vardef = QXDOM_AddChildElement(m_input, "vardef");
  QXDOM_SetDouble(vardef, "version", 1.1);
  QXDOM_SetInt(vardef, "numOfEntries", 3);
  const char* digits[] = {"2000000000", "-5", nullptr};
  for (int i = 0; i < 3; ++i) {
    HQXELEM entry = QXDOM_AddChildElement(vardef, "entry");
    QXDOM_SetInt(entry, "idx", i);
    QXDOM_SetInt(entry, "type", CVarDef::TYPE_TEXT);
    if (digits[i]) QXDOM_SetString(entry, "digits", digits[i]);
  }
  CVarDef list;
  list.ReadData(m_input);
  ASSERT_EQ(list.GetSize(), 3);
  EXPECT_EQ(list.GetEntry(0)->m_nDigits, kMaxEntryDigits);
  EXPECT_EQ(list.GetEntry(1)->m_nDigits, 0);
  EXPECT_EQ(list.GetEntry(2)->m_nDigits, 2);
}

TEST(VarDefEvaluateTest, RunningSumsAndTableSums) {
  // Kinds: v variable (formula), f formula line, h heading, s table sum.
  struct Case {
    // Each entry is named "a" plus its 1-based position, so a formula can name an earlier entry.
    std::vector<std::pair<char, const char*>> entries;
    std::vector<double> sums;  // the table sums in order
  } cases[] = {
      {{{'v', "2"}, {'v', "a1*3"}, {'s', ""}}, {8}},
      {{{'v', "2"}, {'v', "a1*3"}, {'s', ""}, {'s', ""}}, {8, 8}},  // a table sum does not reset
      {{{'v', "2"}, {'v', "a1*3"}, {'s', ""}, {'h', ""}, {'s', ""}}, {8, 0}},
      {{{'v', "1"}, {'s', ""}, {'v', "4"}, {'s', ""}}, {1, 5}},
      {{{'v', "1"}, {'f', "a1+0,5"}, {'s', ""}}, {2.5}},
      {{{'h', ""}, {'s', ""}}, {0}},
  };
  for (const Case& c : cases) {
    CVarDef list;
    std::vector<TableSum*> sums;
    int n = 0;
    for (const auto& [kind, text] : c.entries) {
      const std::string name = "a" + std::to_string(++n);
      if (kind == 'v') {
        AddVariable(list, name.c_str(), text);
      } else if (kind == 'f') {
        auto* formula = static_cast<CVarDef::CVarDefFormula*>(CVarDef::CreateEntry(CVarDef::TYPE_FORMULA));
        formula->m_val.SetText(text);
        list.Add(formula);
      } else if (kind == 'h') {
        AddPlain(list, CVarDef::TYPE_HEADER);
      } else {
        sums.push_back(AddSum(list, name.c_str()));
      }
    }
    list.Evaluate();
    std::vector<double> got;
    for (TableSum* sum : sums) got.push_back(sum->m_dValue);
    EXPECT_EQ(got, c.sums) << "case with " << c.entries.size() << " entries";
  }
}

TEST(VarDefEvaluateTest, LaterDefinitionHidesEarlierOneFromLaterEntriesOnly) {
  // Traces: x1 = 1 and x2 = x + 1 = 2. Then y = 20. z uses the undefined zz as 0, giving 1. The
  // sum is 1 + 2 + 20 + 1 = 24 under the name x, and w = x = 24.
  CVarDef list;
  Variable* x1 = AddVariable(list, "x", "1");
  Variable* x2 = AddVariable(list, "x", "x+1");
  Variable* y = AddVariable(list, "y", "x*10");
  Variable* z = AddVariable(list, "z", "zz+1");  // no earlier zz
  TableSum* s = AddSum(list, "x");               // a table sum hides x too
  Variable* w = AddVariable(list, "w", "x");
  list.Evaluate();
  EXPECT_EQ(x1->m_val.GetStoredValue(), 1.0);
  EXPECT_EQ(x2->m_val.GetStoredValue(), 2.0);
  EXPECT_EQ(y->m_val.GetStoredValue(), 20.0);
  EXPECT_EQ(z->m_val.GetStoredValue(), 1.0);
  EXPECT_EQ(s->m_dValue, 24.0);
  EXPECT_EQ(w->m_val.GetStoredValue(), 24.0);
  // The undefined name is reported in the scope the formula ran in: the one of the entry before it.
  EXPECT_EQ(WarningsOf(y->m_parser), (WarningList{{0x20, "'zz' nicht definiert"}}));
  // z's formula runs in y's scope, which is why the warning about zz is recorded on y's parser.
  EXPECT_EQ(z->m_val.GetScope(), &y->m_parser);

  // Each value keeps the scope it was evaluated in: evaluated again later it sees the same names.
  EXPECT_EQ(x2->m_val.GetValue(), 2.0);
  EXPECT_EQ(y->m_val.GetValue(), 20.0);
  EXPECT_EQ(w->m_val.GetValue(), 24.0);

  // A formula naming itself with no earlier definition: 0 and the undefined-name warning.
  CVarDef self;
  // q's own name is not yet defined when its formula runs, so q = 0 + 1. The warning lands in the
  // list's own parser, which is the scope before the first entry.
  Variable* q = AddVariable(self, "q", "q+1");
  Variable* r = AddVariable(self, "r", "r");
  self.Evaluate();
  EXPECT_EQ(q->m_val.GetStoredValue(), 1.0);
  EXPECT_EQ(WarningsOf(self.m_parser), (WarningList{{0x20, "'q' nicht definiert"}}));
  EXPECT_EQ(r->m_val.GetStoredValue(), 0.0);
  EXPECT_EQ(WarningsOf(q->m_parser), (WarningList{{0x20, "'r' nicht definiert"}}));
}

// Each entry scope defines its own name only, lies above the scope of the entry before it and lists what a
// formula there sees: the earlier definitions (the latest of a name) and the imports, none of the later ones.
TEST(VarDefEvaluateTest, EntryScopesAreChainedAndListWhatTheySee) {
  // The import N = 5 comes first. Then x1 = 1, s = 5 + 1 = 6 (the sum counts the import), x2 = x +
  // N = 6, and y = 12.
  CVarDef list;
  AddImport(list, "Pos1\\N", "N", 5.0);
  Variable* x1 = AddVariable(list, "x", "1");
  TableSum* s = AddSum(list, "s");
  Variable* x2 = AddVariable(list, "x", "x+N");
  Variable* y = AddVariable(list, "y", "x*2");
  list.Evaluate();

  EXPECT_EQ(x1->m_parser.GetParent(), &list.m_parser);
  EXPECT_EQ(s->m_parser.GetParent(), &x1->m_parser);
  EXPECT_EQ(y->m_parser.GetParent(), &x2->m_parser);
  // Each entry scope defines only its own name: x2's scope holds one variable, and the sum's scope
  // finds no x of its own.
  EXPECT_EQ(x2->m_parser.GetVariableCount(), 1);
  EXPECT_EQ(x2->m_parser.FindVariable("x")->value, 6.0);
  EXPECT_EQ(s->m_parser.FindVariable("x"), nullptr);

  struct Case {
    COrvanParser* scope;
    std::vector<std::string> names;
    std::vector<double> values;
  } cases[] = {
      {&list.m_parser, {"Pos1\\N"}, {5}},
      {&x1->m_parser, {"Pos1\\N", "x"}, {5, 1}},
      {&s->m_parser, {"Pos1\\N", "s", "x"}, {5, 6, 1}},  // the sum counts the import
      {&x2->m_parser, {"Pos1\\N", "s", "x"}, {5, 6, 6}},
      {&y->m_parser, {"Pos1\\N", "s", "x", "y"}, {5, 6, 6, 12}},
  };
  for (const Case& c : cases) {
    CStringArray names, descs, units;
    CArray<double, double> values;
    c.scope->GetAllVariables(names, descs, units, values);
    EXPECT_EQ(ToVector(names), c.names);
    std::vector<double> got;
    for (INT_PTR i = 0; i < values.GetSize(); ++i) got.push_back(values[i]);
    EXPECT_EQ(got, c.values);
  }
  double value = 0.0;
  // From the sum's scope, x is x1 = 1, s = 6 and N = 5, giving 12.
  EXPECT_TRUE(s->m_parser.Evaluate("x + s + N", value));
  EXPECT_EQ(value, 12.0);
}

TEST(VarDefEvaluateTest, ImportsAreVisibleByVariableNameAndListedByFullName) {
  CVarDef list;
  AddVariable(list, "a", "2", TRUE);
  AddImport(list, "Pos1\\Stützen\\N", "N", 5.0);
  // b = N * a = 5 * 2 = 10, and the sum is 2 + 5 + 10 = 17. The later import M is not counted.
  Variable* b = AddVariable(list, "b", "N*a");
  TableSum* s = AddSum(list, "s", TRUE);
  AddImport(list, "Pos2", "M", 1.0);  // a path without "\": listed under the variable name
  list.Evaluate();
  EXPECT_EQ(b->m_val.GetStoredValue(), 10.0);
  EXPECT_EQ(s->m_dValue, 17.0);

  CStringArray names, descs, units;
  CArray<double, double> values;
  list.GetVariables(names, descs, units, values, FALSE);
  EXPECT_EQ(ToVector(names), (std::vector<std::string>{"a", "Pos1\\Stützen\\N", "b", "s", "M"}));
  EXPECT_EQ(ToVector(descs),
            (std::vector<std::string>{"Beschreibung a", "importiert", "Beschreibung b", "Summe", "importiert"}));
  EXPECT_EQ(ToVector(units), (std::vector<std::string>{"m", "kN", "m", "kN", "kN"}));
  std::vector<double> got;
  for (INT_PTR i = 0; i < values.GetSize(); ++i) got.push_back(values[i]);
  EXPECT_EQ(got, (std::vector<double>{2, 5, 10, 17, 1}));

  list.GetVariables(names, descs, units, values, TRUE);  // imports are listed whatever the flag
  EXPECT_EQ(ToVector(names), (std::vector<std::string>{"a", "Pos1\\Stützen\\N", "s", "M"}));

  CArray<CImportData::ImpVal, const CImportData::ImpVal&> impVals;
  // The array is preset to 3 slots so the check shows that GetImpVals resizes it to the two
  // imports.
  impVals.SetSize(3);
  list.GetImpVals(impVals);
  ASSERT_EQ(impVals.GetSize(), 2);
  EXPECT_STREQ(impVals[0].varPath, "Pos1\\Stützen\\N");
  EXPECT_STREQ(impVals[1].varName, "M");

  // Two imports with one variable name share one definition; the later one wins.
  AddImport(list, "Pos3\\N", "N", 7.0);
  list.Evaluate();
  EXPECT_EQ(b->m_val.GetStoredValue(), 14.0);
}

// Entries keep pointers to the scopes of the entries before them; changing the list must not leave one
// pointing at a deleted entry.
TEST(VarDefEvaluateTest, ChangingTheListKeepsScopesValid) {
  CVarDef list;
  AddVariable(list, "a", "2");
  AddVariable(list, "b", "3");
  Variable* c = AddVariable(list, "c", "a+b");
  list.Evaluate();
  EXPECT_EQ(c->m_val.GetStoredValue(), 5.0);

  // Removing b makes c = a + 0 = 2. Turning a into a text entry gives 0. Inserting b = 7 and
  // evaluating gives 7. Clearing slot 0 gives 0 again.
  list.RemoveAt(1);
  EXPECT_EQ(c->m_val.GetValue(), 2.0);  // b is gone, a still seen
  list.SetEntryType(0, CVarDef::TYPE_TEXT);
  EXPECT_EQ(c->m_val.GetValue(), 0.0);
  auto* b = static_cast<Variable*>(CVarDef::CreateEntry(CVarDef::TYPE_VARIABLE));
  b->m_sVarName = "b";
  b->m_val = 7.0;
  list.InsertAt(0, b);
  list.Evaluate();
  EXPECT_EQ(c->m_val.GetStoredValue(), 7.0);
  list.SetAt(0, nullptr);
  EXPECT_EQ(c->m_val.GetValue(), 0.0);
  // Shrinking to 1 and growing to 3 must leave the list usable for Evaluate and RemoveAll.
  list.SetSize(1);
  list.SetSize(3);
  EXPECT_EQ(list.GetSize(), 3);
  list.Evaluate();
  list.RemoveAll();
  EXPECT_EQ(list.GetSize(), 0);
}

TEST(VarDefEvaluateTest, CopyFromCopiesTheKindsOwnFieldsOnly) {
  CVarDef list;
  Variable* source = AddVariable(list, "a", "2*3", TRUE);
  source->m_nDigits = 5;
  CVarDef::CVarDefEntry* copy = CVarDef::CreateEntry(CVarDef::TYPE_VARIABLE);
  // CopyFrom copies the name, the formula and the exported flag, but not the digit count, which
  // stays at the default 2.
  copy->CopyFrom(*source);
  auto* variable = static_cast<Variable*>(copy);
  EXPECT_STREQ(variable->m_sVarName, "a");
  EXPECT_STREQ(variable->m_val.GetFormula(), "2*3");
  EXPECT_TRUE(variable->m_bExported);
  EXPECT_EQ(variable->m_nDigits, 2);
  CVarDef::CVarDefEntry* text = CVarDef::CreateEntry(CVarDef::TYPE_TEXT);
  text->CopyFrom(*source);  // another kind: nothing
  EXPECT_TRUE(static_cast<CVarDef::CVarDefText*>(text)->m_sText.IsEmpty());
  delete text;

  TableSum* sum = AddSum(list, "s");
  list.Evaluate();
  CVarDef::CVarDefEntry* sumCopy = CVarDef::CreateEntry(CVarDef::TYPE_TABLESUM);
  sumCopy->CopyFrom(*sum);
  EXPECT_STREQ(static_cast<TableSum*>(sumCopy)->m_sVarName, "s");
  EXPECT_EQ(static_cast<TableSum*>(sumCopy)->m_dValue, 0.0);  // the sum is not copied
  delete sumCopy;

  CVarDef other;
  // The copy is now owned by the other list, and after evaluation its value uses that list's
  // scope: 2 * 3 = 6.
  other.Add(copy);  // a copy taken into another list gets that list's scopes
  other.Evaluate();
  EXPECT_EQ(variable->m_val.GetScope(), &other.m_parser);
  EXPECT_EQ(variable->m_val.GetStoredValue(), 6.0);
}

TEST(VarDefExportsTest, ExportedVariablesAndTableSumsInListOrder) {
  CVarDef list;
  AddVariable(list, "a", "2", TRUE);
  AddVariable(list, "b", "a*2", FALSE);
  AddImport(list, "P\\N", "N", 1.0);
  AddSum(list, "s", TRUE);
  AddVariable(list, "c", "s+b", TRUE);

  HQXDOC doc = QXDOM_CreateDoc("");
  HQXELEM exports = QXDOM_AddChildElement(QXDOM_GetRootElement(doc), "exports");
  list.Evaluate();
  list.WriteExports(exports);
  struct Expect {
    const char* desc;
    const char* name;
    double val;
    const char* unit;
  } expected[] = {{"Beschreibung a", "a", 2, "m"}, {"Summe", "s", 7, "kN"}, {"Beschreibung c", "c", 11, "m"}};
  HQXELEM value = QXDOM_GetFirstChild(exports);
  for (const Expect& e : expected) {
    ASSERT_NE(value, nullptr) << e.name;
    EXPECT_STREQ(QXDOM_GetElementName(value), "value");
    EXPECT_STREQ(QXDOM_GetString(value, "desc"), e.desc);
    EXPECT_STREQ(QXDOM_GetString(value, "varName"), e.name);
    EXPECT_EQ(QXDOM_GetDouble(value, "val"), e.val);
    EXPECT_STREQ(QXDOM_GetString(value, "unit"), e.unit);
    value = QXDOM_GetNextChild(value);
  }
  EXPECT_EQ(value, nullptr);
  QXDOM_CloseDoc(doc);
}

// The import warning step: a prompt that records what it was shown and answers as scripted.
class ScriptedPrompt : public IImpValWarningPrompt {
 public:
  // Keeps a copy of the lines as shown, empties the lines whose indices are in clear (skipping
  // indices past the end), and returns the scripted answer.
  INT_PTR ShowImpValWarning(CStringArray& lines) override {
    ++calls;
    shown = ToVector(lines);
    for (int line : clear) {
      if (line < lines.GetSize()) lines[line].Empty();
    }
    return answer;
  }
  int calls = 0;
  std::vector<std::string> shown;
  std::vector<int> clear;
  INT_PTR answer = IDOK;
};

class UpdateAndEvaluateTest : public ProjectFolderTest {
 protected:
  // The source position exports A = 4.0, so only the import "Src\A" can be refreshed. The other
  // two keep their stored values and count as failed. The sum comes last and adds all three
  // imports.
  void SetUp() override {
    ProjectFolderTest::SetUp();
    MakePosition("Src.qxx", [](HQXELEM root) {
      HQXELEM exports = QXDOM_AddChildElement(root, "exports");
      AddValue(exports, "A", "A", 4.0, "kN");
    });
    AddImport(list, "Src\\A", "NA", 1.0);
    AddImport(list, "Pos 1\\Lager\\A", "NB", 12.5);
    AddImport(list, "Gone\\B", "NC", 2.0);
    sum = AddSum(list, "s");
  }
  // TearDown clears the suite setting bLTWarning so it does not carry over to later tests.
  void TearDown() override { SetWarningSetting(nullptr); }
  static void SetWarningSetting(const char* text) { SetSuiteSetting("bLTWarning", text); }

  CVarDef list;
  TableSum* sum = nullptr;
};

TEST_F(UpdateAndEvaluateTest, FailedImportsAreOfferedOnceAndEmptiedLinesRemoved) {
  ScriptedPrompt prompt;
  prompt.clear = {1};
  list.UpdateAndEvaluate(&prompt);
  EXPECT_EQ(prompt.calls, 1);
  EXPECT_EQ(prompt.shown, (std::vector<std::string>{"Pos 1\\Lager\\A [kN] = 12.50", "Gone\\B [kN] = 2.00"}));
  ASSERT_EQ(list.GetSize(), 3);
  EXPECT_STREQ(static_cast<CVarDef::CVarDefImpVal*>(list.GetEntry(1))->m_impVal.varName, "NB");
  EXPECT_EQ(sum->m_dValue, 4.0 + 12.5);  // refreshed, kept with its old value, then evaluated
  EXPECT_TRUE(list.m_bWarningShown);

  // m_bWarningShown stops a second prompt for the same list. RemoveAll resets it.
  list.UpdateAndEvaluate(&prompt);  // not shown again for this list
  EXPECT_EQ(prompt.calls, 1);
  list.RemoveAll();
  EXPECT_FALSE(list.m_bWarningShown);
}

TEST_F(UpdateAndEvaluateTest, TheRegisteredDialogRemovesWhatTheUserDrops) {
  ui::ResetForTests();
  RegisterImpValWarningDialog();
  std::vector<std::string> shown;
  ui::ModalScript script;
  script.expect = "Wertübernahme";
  // Reads the text of every top-level tree item. These name the source positions of the failed
  // imports.
  script.Do([&](HWND dlg) {
        char buf[128];
        HWND tree = GetDlgItem(dlg, IDC_IMPVAL_TREE);
        for (HTREEITEM i = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0)); i;
             i = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(i)))) {
          TVITEM item{};
          item.mask = TVIF_TEXT | TVIF_HANDLE;
          item.hItem = i;
          item.pszText = buf;
          item.cchTextMax = sizeof(buf);
          SendMessage(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item));
          shown.push_back(buf);
        }
      })
      .Click(IDC_IMPVAL_REMOVE_ALL);
  ui::PushModalScript(script);
  list.UpdateAndEvaluate();
  // Unregisters the dialog's prompt so that later tests get no prompt.
  CVarDef::SetImpValWarningPrompt(nullptr);
  EXPECT_TRUE(ui::TakeModalFailures().empty());
  EXPECT_EQ(shown, (std::vector<std::string>{"Pos 1", "Gone"}));
  ASSERT_EQ(list.GetSize(), 2);
  EXPECT_STREQ(static_cast<CVarDef::CVarDefImpVal*>(list.GetEntry(0))->m_impVal.varName, "NA");
  EXPECT_EQ(sum->m_dValue, 4.0);
  ui::ResetForTests();
}

TEST_F(UpdateAndEvaluateTest, CancelSettingOffOrNoPromptRemoveNothing) {
  ScriptedPrompt cancel;
  cancel.clear = {0, 1};
  cancel.answer = IDCANCEL;
  // Cancel removes nothing, even though every line was emptied.
  list.UpdateAndEvaluate(&cancel);
  EXPECT_EQ(cancel.calls, 1);
  EXPECT_EQ(list.GetSize(), 4);

  CVarDef::SetImpValWarningPrompt(nullptr);
  list.m_bWarningShown = FALSE;
  // With no prompt passed and none registered, nothing is removed and no warning counts as shown.
  // The failed imports keep their old values in the sum: 4 + 12.5 + 2.
  list.UpdateAndEvaluate();
  EXPECT_EQ(list.GetSize(), 4);
  EXPECT_FALSE(list.m_bWarningShown);
  EXPECT_EQ(sum->m_dValue, 4.0 + 12.5 + 2.0);

  // Setting "0" turns the prompt off, and setting "1" turns it on. With both lines emptied, the
  // two failed imports are removed and the sum drops to 4.
  SetWarningSetting("0");
  ScriptedPrompt all;
  all.clear = {0, 1};
  CVarDef::SetImpValWarningPrompt(&all);  // the registered prompt serves when none is passed
  list.UpdateAndEvaluate();
  EXPECT_EQ(all.calls, 0);
  SetWarningSetting("1");
  list.UpdateAndEvaluate();
  CVarDef::SetImpValWarningPrompt(nullptr);
  EXPECT_EQ(all.calls, 1);
  EXPECT_EQ(list.GetSize(), 2);
  EXPECT_EQ(sum->m_dValue, 4.0);
}

class PosListFinderTest : public ProjectFolderTest {
 protected:
  static void AddImportEntry(HQXELEM vardef, const char* type, const char* path) {
    HQXELEM entry = QXDOM_AddChildElement(vardef, "entry");
    QXDOM_SetString(entry, "type", type);
    QXDOM_SetString(entry, "varPath", path);
  }
  // A source position whose stored input fingerprint matches its input or not.
  static void MakeSource(const char* file, bool current) {
    // The input fingerprint is the digest of the input when current, and zeros otherwise, so only
    // a current source matches.
    MakePosition(file, [current](HQXELEM root) {
      HQXELEM info = QXDOM_AddChildElement(root, "info");
      HQXELEM input = QXDOM_AddChildElement(root, "input");
      QXDOM_SetInt(input, "x", 1);
      BYTE digest[16] = {};
      if (current) QXDOM_GetFingerPrint(input, digest);
      QXDOM_SetBinData(info, "input_fingerprint", 16, digest, 0);
    });
  }
};

TEST_F(PosListFinderTest, ListsSourcesWithTheirChangedFlags) {
  MakeSource("Fresh.qxx", true);
  MakeSource("Stale.qxx", false);
  MakePosition("NoInfo.qxx", [](HQXELEM root) { QXDOM_AddChildElement(root, "input"); });
  // A position outside the project folder, which the "..\outside" import paths point to.
  MakePosition((m_root / "outside.qxx").string(), [](HQXELEM) {});
  MakePosition("P.qxx", [](HQXELEM root) {
    HQXELEM vardef = QXDOM_AddChildElement(QXDOM_AddChildElement(root, "input"), "vardef");
    AddImportEntry(vardef, "6", "Fresh\\A");
    // Only type "6" entries are import entries here. The "0" entry names Stale, but Stale is
    // listed because of the later import entry.
    AddImportEntry(vardef, "0", "Stale\\A");  // not an import
    AddImportEntry(vardef, "6", "Stale\\Lager\\B");
    AddImportEntry(vardef, "6", "");
    AddImportEntry(vardef, "6", "Gone");
    AddImportEntry(vardef, "6", "NoInfo\\C");
    AddImportEntry(vardef, "6", "..\\outside\\A");  // not a position of this folder: left out
    AddImportEntry(vardef, "6", "../outside\\A");
  });

  CVarDef::CImpValPosListFinder finder;
  CStringArray sources;
  CArray<BOOL, BOOL> changed;
  // The upper-case name still finds P.qxx. Fresh is unchanged and Stale changed. Gone has no file,
  // and NoInfo has no fingerprint, so both get FALSE. The empty path and both outside paths are
  // left out.
  finder.Find("P.QXX", sources, changed);
  EXPECT_EQ(ToVector(sources), (std::vector<std::string>{"Fresh.qxx", "Stale.qxx", "Gone.qxx", "NoInfo.qxx"}));
  std::vector<BOOL> flags;
  for (INT_PTR i = 0; i < changed.GetSize(); ++i) flags.push_back(changed[i]);
  EXPECT_EQ(flags, (std::vector<BOOL>{FALSE, TRUE, FALSE, FALSE}));

  // After a name that is not a position file, the arrays still hold four sources.
  finder.Find("P.qx1", sources, changed);  // only position files
  EXPECT_EQ(sources.GetSize(), 4);

  // The cache hands out one open document per path and closes them all when it goes.
  HQXDOC fresh = finder.GetDoc("Fresh.qxx");
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(finder.GetDoc("Fresh.qxx"), fresh);
  EXPECT_EQ(finder.GetDoc("Gone.qxx"), nullptr);
  HQXDOC cached = nullptr;
  {
    CVarDef::CXMLDocOptimizer cache;
    cached = cache.GetDoc("Stale.qxx");
    ASSERT_NE(QXDOM_GetRootElement(cached), nullptr);
  }
  EXPECT_EQ(QXDOM_GetRootElement(cached), nullptr);
}

}  // namespace
