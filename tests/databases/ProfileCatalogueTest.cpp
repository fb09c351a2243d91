// The profile catalogue over fixture profile databases: loading, reloading, look-ups, profile data, the cache
// document, the value table and export, handles by name and database writing, outlines and dimensions.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "databases/ProfileOutlines.h"
#include "databases/ProfileSelections.h"
#include "platform/velt/velt.h"
#include "tests/databases/DatabasesTestSupport.h"

namespace {

using dbtest::FixtureProfile;
using dbtest::List;
using dbtest::Str;

uint32_t Crc32(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : bytes) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

std::string U32(uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }

// A database file with the right magic and checksum around the given body.
std::string DatabaseBytes(const std::string& body) {
  std::string bytes = std::string("NIMBDB\x1A\x01", 8) + body;
  return bytes + U32(Crc32(bytes));
}

class Catalogue : public dbtest::DatabasesTest {
 protected:
  void MakeStandard(const std::vector<FixtureProfile>& profiles) {
    ASSERT_TRUE(dbtest::MakeProfileDb(Inst("profil.nbw"), profiles));
  }
  void MakeUser(const std::vector<FixtureProfile>& profiles) {
    ASSERT_TRUE(dbtest::MakeProfileDb(Inst("userProfil.nbw"), profiles));
  }
  CStdProfile& C() { return *g_StdProfile; }
  std::vector<std::string> Series() {
    CStringArray names;
    C().GetSeriesNames(names);
    return List(names);
  }
  void SetUp() override {
    DatabasesTest::SetUp();
    VELT_RegisterModule();
  }
};

TEST_F(Catalogue, LoadsOnFirstUseWithItsLogLinesInOrder) {
  MakeStandard({dbtest::Ipe200("\\IPE\\IPE 200")});
  DatabasesStartup();
  EXPECT_FALSE(C().IsLoaded());
  EXPECT_EQ(LogLines().back(), "CStdProfile():41");
  EXPECT_EQ(Series(), (std::vector<std::string>{"IPE"}));
  std::vector<std::string> expected{"CMateHandler():110",
                                    "CMateHandler():115",
                                    "CMateHandler():117",
                                    "CStdProfile():34",
                                    "CStdProfile():41",
                                    "CStdProfile():132 start reading profil.nbw",
                                    "CStdProfile():134 start reading userProfil.nbw",
                                    "CStdProfile():136 finish reading nbw",
                                    "CStdProfile():144",
                                    "CStdProfile():150",
                                    "CStdProfile():215"};
  EXPECT_EQ(LogLines(), expected);
  // An unchanged user file reads nothing again.
  Series();
  EXPECT_EQ(LogLines().size(), expected.size());
}

TEST_F(Catalogue, SeriesAreFoldersInBreadthFirstOrderAndRootProfilesFormASeries) {
  MakeStandard({dbtest::Ipe200("\\Root 1"), dbtest::Ipe200("\\A\\B\\P1"), dbtest::Ipe200("\\A\\P2"),
                dbtest::Ipe200("\\C\\P3"), dbtest::Ipe200("\\C\\P4")});
  MakeUser({dbtest::Heb200("\\A\\U1")});
  DatabasesStartup();
  std::string standardRoot = Str(C().GetStandardPath());
  standardRoot.resize(standardRoot.size() - 4);
  EXPECT_EQ(Series(), (std::vector<std::string>{standardRoot, "A", "C", "A\\B", "A"}));
  CStringArray names;
  C().GetProfileNames("c", names, -1);
  EXPECT_EQ(List(names), (std::vector<std::string>{"P3", "P4"}));
  int s, p;
  C().FindProfile("a", "u1", s, p);  // the user's series A comes second: not found
  EXPECT_EQ(s, 1);
  EXPECT_EQ(p, -1);
  C().FindProfile("Nichts", "P3", s, p);
  EXPECT_EQ(s, -1);
  EXPECT_EQ(p, -1);
  EXPECT_FALSE(C().ProfileExists("C", "P5"));
  CString series, profile;
  C().GetNamesAt(99, 0, series, profile);
  EXPECT_EQ(Str(series) + Str(profile), "");
}

TEST_F(Catalogue, TwoProfilesOfOneNameFindTheLaterOne) {
  int db = NIMB_DB_Open(Inst("profil.nbw").c_str(), 3);
  for (double h : {20.0, 30.0}) {
    int handle = NIMB_PRO_Create();
    nimb::AddRolledI(handle, h, 10, 0.5, 0.8, 1.0);
    NIMB_DB_AddProject(db, "\\S\\Twin", handle);
    NIMB_PRO_Delete(handle);
  }
  NIMB_DB_Save(db, nullptr);
  NIMB_DB_Close(db);
  DatabasesStartup();
  int s, p;
  C().FindProfile("s", "TWIN", s, p);
  EXPECT_EQ(p, 1);
}

TEST_F(Catalogue, ReloadsWhenTheUserFileChangesAndForgetsFurtherDatabases) {
  MakeStandard({dbtest::Ipe200("\\IPE\\IPE 200")});
  ASSERT_TRUE(dbtest::MakeProfileDb(Inst("extra.nbw"), {dbtest::Heb200("\\HEB\\HEB 200")}));
  DatabasesStartup();
  EXPECT_EQ(Series(), (std::vector<std::string>{"IPE"}));
  int extra = C().AddExtraDatabase(Inst("extra.nbw").c_str(), FALSE);
  EXPECT_GE(extra, 0);
  EXPECT_EQ(C().AddExtraDatabase(Inst("EXTRA.NBW").c_str(), FALSE), extra);
  EXPECT_EQ(Series(), (std::vector<std::string>{"IPE", "HEB"}));

  MakeUser({dbtest::Heb200("\\Eigene\\X")});
  EXPECT_TRUE(C().UserFileChanged() == FALSE);  // asking reloads first
  EXPECT_EQ(Series(), (std::vector<std::string>{"IPE", "Eigene"}));
}

TEST_F(Catalogue, HandleCacheCountsOpens) {
  MakeStandard({dbtest::Ipe200("\\IPE\\IPE 200")});
  DatabasesStartup();
  int a = OpenProfileDb(Inst("profil.nbw").c_str(), 0);
  int b = OpenProfileDb(Inst("profil.nbw").c_str(), 2);
  EXPECT_GE(a, 0);
  EXPECT_EQ(a, b);
  EXPECT_EQ(ReleaseProfileDb(a), 1);
  EXPECT_EQ(ReleaseProfileDb(a), 0);
  char path[NIMB_MAX_PATH];
  EXPECT_EQ(NIMB_DB_GetFilePath(a, path), -1);  // closed
  EXPECT_EQ(OpenProfileDb(Inst("fehlt.nbw").c_str(), 0), -1);
}

// Bad database files contribute no series and break nothing else.
TEST_F(Catalogue, BadDatabaseFilesGiveNoSeries) {
  struct Case {
    const char* what;
    std::string bytes;
    bool write;
  } cases[] = {
      {"missing", "", false},
      {"empty", "", true},
      {"garbage", "not a database at all", true},
      {"negative member count", DatabaseBytes(U32(0xFFFFFFFFu)), true},
      {"huge member count", DatabaseBytes(U32(0x7FFFFFFFu)), true},
      {"huge wall-line count", DatabaseBytes(U32(1) + std::string("\x02\x01P\xFF\xFF", 5)), true},
      {"bad checksum", std::string("NIMBDB\x1A\x01", 8) + U32(0) + U32(12345), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DatabasesShutdown();
    std::remove(m_temp.Host("inst/profil.nbw").c_str());
    if (c.write) m_temp.Write("inst/profil.nbw", c.bytes);
    MakeUser({dbtest::Heb200("\\HEB\\HEB 200")});
    DatabasesStartup();
    EXPECT_EQ(Series(), (std::vector<std::string>{"HEB"}));
    EXPECT_EQ(C().GetStandardHandle(), -1);
    int s, p;
    C().FindProfile("HEB", "HEB 200", s, p);
    EXPECT_EQ(C().GetProfileType(s, p), 0);
  }
}

TEST_F(Catalogue, ProfileDataIsCentredAndTheTorsionConstantCorrected) {
  MakeStandard({dbtest::Ipe200("\\IPE\\IPE 200"), {"\\L\\L 100x10", 10, 10, 1.0, 0.6, 1.2, true}});
  DatabasesStartup();
  NIMBdefGqs gqs{};
  NIMBdefSqs sqs{};
  std::vector<SBlechRadien> radii;
  C().GetProfileData(0, 0, &gqs, &sqs, &radii);
  EXPECT_EQ(sqs.Ptyp, 0);
  EXPECT_EQ(gqs.y0, 0);
  EXPECT_EQ(gqs.z0, 0);
  EXPECT_NEAR(gqs.A, 28.48, 0.15);   // EN 10365: IPE 200 A = 28.48 cm²
  EXPECT_NEAR(gqs.Ayy, 1943, 10);    // Iy = 1943 cm⁴
  EXPECT_NEAR(gqs.Ito, 6.98, 0.14);  // It = 6.98 cm⁴
  EXPECT_FALSE(radii.empty());

  C().GetProfileData(1, 0, &gqs, &sqs, nullptr);
  EXPECT_EQ(sqs.Ptyp, 5);
  std::vector<double> x, y;
  std::vector<int> types;
  C().GetOutline(1, 0, x, y, types);
  ASSERT_FALSE(x.empty());
  // The heel lies at the centroid distance e = 2.82 cm of EN 10056-1 (L 100x10) from both axes.
  EXPECT_NEAR(*std::min_element(x.begin(), x.end()), -2.82, 0.02);
  EXPECT_NEAR(*std::min_element(y.begin(), y.end()), -2.82, 0.02);
  EXPECT_EQ(C().GetProfileType(7, 0), -1);
}

TEST_F(Catalogue, TorsionCorrectionOnlyForRolledISectionsWithEqualFlanges) {
  NIMBdefSqs sqs{};
  sqs.kind = 0;
  sqs.Ptyp = 0;
  sqs.bo = sqs.bu = 10;
  sqs.to = sqs.tu = 0.85;
  sqs.ts = 0.56;
  sqs.hs = 18.3;
  NIMBdefTqs part{};
  part.It = 1;
  TorsionConstantIWithRoots(sqs, part, 1.2);
  double f = 10 * std::pow(0.85, 3) / 3 * (1 - 0.63 * 0.85 / 10);
  double alpha = (0.145 + 0.1 * 1.2 / 0.85) * 0.56 / 0.85;
  double d = (std::pow(0.85 + 1.2, 2) + 0.56 * (1.2 + 0.56 / 4)) / (2 * 1.2 + 0.85);
  EXPECT_NEAR(part.It, 2 * f + 18.3 * std::pow(0.56, 3) / 3 + 2 * alpha * std::pow(d, 4), 1e-12);
  struct Case {
    const char* what;
    void (*change)(NIMBdefSqs&);
  } cases[] = {{"welded", [](NIMBdefSqs& s) { s.kind = 2; }},
               {"channel", [](NIMBdefSqs& s) { s.Ptyp = 1; }},
               {"wider lower flange", [](NIMBdefSqs& s) { s.bu += 2e-5; }},
               {"thicker lower flange", [](NIMBdefSqs& s) { s.tu += 2e-5; }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NIMBdefSqs other = sqs;
    c.change(other);
    part.It = 1;
    TorsionConstantIWithRoots(other, part, 1.2);
    EXPECT_EQ(part.It, 1);
  }
}

TEST_F(Catalogue, ArcsBecomePointsBetweenTheirEnds) {
  // A quarter circle about (0, 0) from 180° to 90°, clockwise, and back.
  struct Case {
    int type;
    double from, to;
    std::vector<double> angles;
  } cases[] = {{-2, 180, 90, {157.5, 135, 112.5}}, {2, 90, 180, {112.5, 135, 157.5}}};
  for (const Case& c : cases) {
    const double rad = M_PI / 180;
    std::vector<double> x{10 * std::cos(c.from * rad), 0, 10 * std::cos(c.to * rad)};
    std::vector<double> y{10 * std::sin(c.from * rad), 0, 10 * std::sin(c.to * rad)};
    std::vector<int> types{0, c.type, 1};
    std::vector<double> ox, oy;
    InterpolateArcs(x, y, types, 3, ox, oy);
    ASSERT_EQ(ox.size(), 5u);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(std::atan2(oy[k + 1], ox[k + 1]) / rad, c.angles[static_cast<size_t>(k)], 1e-9);
    }
    ox.clear();
    oy.clear();
    InterpolateArcs(x, y, types, 0, ox, oy);
    EXPECT_EQ(ox.size(), 2u);
  }
  // A centre without neighbours (a corrupt outline) is passed over.
  std::vector<double> ox, oy;
  InterpolateArcs({0}, {0}, {2}, 3, ox, oy);
  EXPECT_TRUE(ox.empty());
}

TEST_F(Catalogue, SplitAtCharTrimsTheRemainder) {
  struct Case {
    const char* text;
    std::vector<std::string> parts;
  } cases[] = {{"a\\ b\\c", {"a", "b", "c"}}, {"\\a", {"", "a"}}, {"a\\", {"a"}}, {"", {}}};
  for (const Case& c : cases) {
    CStringArray parts;
    SplitAtChar(c.text, '\\', parts);
    EXPECT_EQ(List(parts), c.parts) << c.text;
  }
}

// A cache document of the test's own: the profile element is named without the underscore of
// MakeValidElementName("IPE 200") and carries values that the library would not compute.
TEST_F(Catalogue, CacheDocumentIsReadAndFoundWithoutUnderscores) {
  MakeStandard({dbtest::Ipe200("\\IPE\\IPE 200")});
  HQXDOC doc = QXDOM_CreateDoc("cache");
  HQXELEM root = QXDOM_GetRootElement(doc);
  HQXELEM info = QXDOM_AddChildElement(root, "info");
  QXDOM_SetString(info, "modulename", "Fixture");
  HQXELEM profile = QXDOM_AddChildElement(QXDOM_AddChildElement(root, "IPE"), "IPE200");
  QXDOM_SetString(profile, "profName", "ipe 200");
  NIMBdefDrawPt points[3] = {{1, 1, 0}, {2, 1, 1}, {2, 2, 1}};
  NIMBdefGqs gqs{};
  gqs.A = 123;
  gqs.y0 = 1;
  NIMBdefSqs sqs{};
  sqs.Ptyp = 0;
  sqs.bo = sqs.bu = 10;
  sqs.hs = 18.3;
  double radii[4] = {1.0, 0, 2.0, 3.0};
  QXDOM_SetBinData(profile, "drawingPoints", sizeof points, points, 0);
  QXDOM_SetBinData(profile, "Gqs", sizeof gqs, &gqs, 0);
  QXDOM_SetBinData(profile, "Sqs", sizeof sqs, &sqs, 0);
  QXDOM_SetBinData(profile, "blechradien", sizeof radii, radii, 0);
  ASSERT_TRUE(QXDOM_SaveDocAs(doc, Inst("profil.v2.nbb").c_str()));
  QXDOM_CloseDoc(doc);

  DatabasesStartup();
  NIMBdefGqs read{};
  C().GetProfileData(0, 0, &read, nullptr, nullptr);
  EXPECT_EQ(read.A, 123);
  std::vector<double> x, y;
  std::vector<int> types;
  C().GetOutline(0, 0, x, y, types);
  EXPECT_EQ(x, (std::vector<double>{0, 1, 1}));  // moved by the centroid's y0
  EXPECT_EQ(LogLines().back(), "CStdProfile():1238");

  double bo, bu, h, to, tu, ts, r;
  GetProfileDimensions("IPE", "IPE 200", &bo, &bu, &h, &to, &tu, &ts, &r);
  EXPECT_DOUBLE_EQ(r, 22.5);  // 10 × ((1 + 2)/2 + 3)/2
  EXPECT_DOUBLE_EQ(h, 183);

  SCOPED_TRACE("a reloaded catalogue opens the database under a new handle and still reads the document");
  C().Unload();
  C().EnsureLoaded();
  x.clear();
  C().GetOutline(0, 0, x, y, types);
  EXPECT_EQ(x, (std::vector<double>{0, 1, 1}));
  read = NIMBdefGqs{};
  C().GetProfileData(0, 0, &read, nullptr, nullptr);
  EXPECT_EQ(read.A, 123);
}

// The document describes its own database file: a profile of the user database with a name the document
// holds is computed by the library.
TEST_F(Catalogue, CacheDocumentServesOnlyItsOwnDatabase) {
  MakeStandard({dbtest::Ipe200("\\IPE\\IPE 200")});
  MakeUser({dbtest::Ipe200("\\IPE\\IPE 200")});
  HQXDOC doc = QXDOM_CreateDoc("cache");
  HQXELEM profile = QXDOM_AddChildElement(QXDOM_AddChildElement(QXDOM_GetRootElement(doc), "IPE"), "IPE_200");
  QXDOM_SetString(profile, "profName", "IPE 200");
  NIMBdefDrawPt points[3] = {{1, 1, 0}, {2, 1, 1}, {2, 2, 1}};
  NIMBdefGqs gqs{};
  gqs.A = 123;
  NIMBdefSqs sqs{};
  QXDOM_SetBinData(profile, "drawingPoints", sizeof points, points, 0);
  QXDOM_SetBinData(profile, "Gqs", sizeof gqs, &gqs, 0);
  QXDOM_SetBinData(profile, "Sqs", sizeof sqs, &sqs, 0);
  ASSERT_TRUE(QXDOM_SaveDocAs(doc, Inst("profil.v2.nbb").c_str()));
  QXDOM_CloseDoc(doc);

  DatabasesStartup();
  ASSERT_EQ(Series(), (std::vector<std::string>{"IPE", "IPE"}));
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "first load" : "reloaded");
    if (pass == 1) {
      C().Unload();
      C().EnsureLoaded();
    }
    NIMBdefGqs standard{}, user{};
    C().GetProfileData(0, 0, &standard, nullptr, nullptr);
    C().GetProfileData(1, 0, &user, nullptr, nullptr);
    EXPECT_EQ(standard.A, 123);
    EXPECT_NEAR(user.A, 28.48, 0.15);
  }
}

TEST_F(Catalogue, ValueTableThroughTheCalculator) {
  MakeStandard({dbtest::Ipe200("\\IPE\\IPE 200")});
  DatabasesStartup();
  CStringArray labels, symbols, units;
  std::vector<double> values;
  C().GetValueTable(0, 0, labels, symbols, values, units);
  ASSERT_EQ(values.size(), 17u);
  struct Row {
    int index;
    const char *label, *symbol, *unit, *rule;
  } rows[] = {
      {1, "Trägheitsmoment y", "I\\sub y\\nosupersub ", "cm\\super 4\\nosupersub ", "second moment y"},
      {2, "Trägheitsmoment z", "I\\sub z\\nosupersub ", "cm\\super 4\\nosupersub ", "second moment z"},
      {3, "Widerstandsmoment y", "W\\sub y\\nosupersub ", "cm\\super 3\\nosupersub ",
       "section modulus y has a label of its own"},
      {4, "Widerstandsmoment z", "W\\sub z\\nosupersub ", "cm\\super 3\\nosupersub ",
       "section modulus z has a label of its own"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.rule);
    EXPECT_EQ(Str(labels[row.index]), row.label);
    EXPECT_EQ(Str(symbols[row.index]), row.symbol);
    EXPECT_EQ(Str(units[row.index]), row.unit);
  }
  EXPECT_EQ(Str(units[0]), "cm\\super 2\\nosupersub ");
  EXPECT_EQ(Str(units[5]), "mm");
  EXPECT_NEAR(values[0], 28.48, 0.15);
  EXPECT_NEAR(values[3], 194.3, 1.0);   // Wy
  EXPECT_NEAR(values[7], 200, 1e-9);    // h
  EXPECT_NEAR(values[14], 28.48 * 23.5, 5);  // Npl = A fy with S235

  SCOPED_TRACE("a second call appends; indices out of range append nothing");
  C().GetValueTable(0, 0, labels, symbols, values, units);
  C().GetValueTable(0, 5, labels, symbols, values, units);
  EXPECT_EQ(values.size(), 34u);
  EXPECT_EQ(labels.GetSize(), 34);
}

TEST_F(Catalogue, ExportNamesTheStandardPathForFurtherDatabasesAndSortsByArea) {
  MakeStandard({dbtest::Heb200("\\S\\big"), dbtest::Ipe200("\\S\\small")});
  MakeUser({dbtest::Ipe200("\\U\\mine")});
  ASSERT_TRUE(dbtest::MakeProfileDb(Inst("extra.nbw"), {dbtest::Ipe200("\\E\\other")}));
  DatabasesStartup();
  C().AddExtraDatabase(Inst("extra.nbw").c_str(), FALSE);
  HQXDOC doc = QXDOM_CreateDoc("x");
  HQXELEM root = QXDOM_GetRootElement(doc);
  struct Case {
    const char *series, *profile;
    std::string path;
  } cases[] = {{"U", "mine", Str(C().GetUserPath())}, {"E", "other", Str(C().GetStandardPath())}};
  for (const Case& c : cases) {
    int s, p;
    C().FindProfile(c.series, c.profile, s, p);
    HQXELEM e = QXDOM_AddChildElement(root, "p");
    C().WriteProfileData(s, p, e);
    EXPECT_EQ(Str(QXDOM_GetString(e, "DBPath")), c.path);
    EXPECT_EQ(Str(QXDOM_GetString(e, "folder")), std::string("\\") + c.series);
    EXPECT_NE(QXDOM_FindFirstChild(e, "blech"), nullptr);
  }
  HQXELEM sorted = QXDOM_AddChildElement(root, "sorted");
  C().WriteSeriesSorted(0, sorted, "item");
  HQXELEM first = QXDOM_FindFirstChild(sorted, "item");
  EXPECT_EQ(Str(QXDOM_GetString(first, "profName")), "small");
  EXPECT_EQ(Str(QXDOM_GetString(QXDOM_FindNextChild(first, "item"), "profName")), "big");

  WriteProfileSelection(root, "prof", "S", "big");
  WriteProfileSelection(root, "none", "S", "fehlt");
  EXPECT_EQ(QXDOM_GetInt(root, "prof_typ"), 0);
  EXPECT_EQ(QXDOM_GetInt(root, "none_typ"), -1);
  EXPECT_EQ(Str(QXDOM_GetString(QXDOM_FindFirstChild(root, "prof"), "profName")), "big");
  CString series = "", profile = "";
  ReadProfileSelection(root, "prof", series, profile);
  EXPECT_EQ(Str(series) + "|" + Str(profile), "S|big");
  QXDOM_CloseDoc(doc);
}

TEST_F(Catalogue, HandlesByNameAndDatabaseWriting) {
  MakeStandard({dbtest::Ipe200("\\IPE\\IPE 200")});
  MakeUser({dbtest::Heb200("\\Eigene\\Nur Benutzer")});
  DatabasesStartup();
  int handle = C().MakeProfileHandleByName("Eigene", "Nur Benutzer", -1);
  EXPECT_GE(handle, 0);
  EXPECT_TRUE(DeleteProfileHandle(handle));
  handle = C().MakeProfileHandleByName("", "Nur Benutzer", -1);
  EXPECT_GE(handle, 0);
  DeleteProfileHandle(handle);
  EXPECT_EQ(C().MakeProfileHandleByName("IPE", "IPE 999", -1), -1);
  EXPECT_EQ(C().MakeProfileHandleByName("", "IPE 999", -1), -1);

  std::string target = Inst("target.nbw");
  C().SaveProfileToDatabase("IPE", "IPE 200", target.c_str(), -1, "a\\b\\c");
  int db = NIMB_DB_Open(target.c_str(), 0);
  ASSERT_GE(db, 0);
  char name[NIMB_MAX_PATH];
  EXPECT_EQ(NIMB_DB_GetFirstFolderMember(db, "\\a", name), 1);
  EXPECT_STREQ(name, "b");
  int probe = NIMB_PRO_Create();
  EXPECT_EQ(NIMB_DB_GetProject(db, "\\a\\b\\c", probe), 0);
  NIMB_PRO_Delete(probe);
  NIMB_DB_Close(db);

  CIdxPro pro;
  pro.LoadFromDatabase(target.c_str(), "a\\b", "c");
  ASSERT_GE(pro.GetHandle(), 0);
  NIMBdefGqs gqs{};
  pro.GetGqs(gqs);
  EXPECT_NEAR(gqs.A, 28.48, 0.15);
  EXPECT_NEAR(gqs.y0, 0, 0.01);
  pro.SaveToDatabase(Inst("own.nbw").c_str(), "\\x", "copy");
  CIdxPro copy(pro);
  EXPECT_NE(copy.GetHandle(), pro.GetHandle());
  EXPECT_EQ(Str(copy.GetValuesText()), Str(pro.GetValuesText()));
  copy.Release();
  pro.Release();
  EXPECT_EQ(pro.GetHandle(), -1);
  CIdxPro empty;
  EXPECT_EQ(Str(empty.GetValuesText()), "A=0.00 Iy=0.00 Iz=0.00 It=0.00 ym=0.00 zm=0.00 phi=0.00");
  int own = NIMB_DB_Open(Inst("own.nbw").c_str(), 0);
  probe = NIMB_PRO_Create();
  EXPECT_EQ(NIMB_DB_GetProject(own, "\\x\\copy", probe), 0);
  NIMB_PRO_Delete(probe);
  NIMB_DB_Close(own);
}

TEST_F(Catalogue, SectionEditorThatIsNotInstalledFailsAndTheCatalogueIsReadAgain) {
  MakeStandard({dbtest::Ipe200("\\IPE\\IPE 200")});
  MakeUser({dbtest::Heb200("\\Eigene\\X")});
  DatabasesStartup();
  winplat::ClearMessageBoxLog();
  winplat::PushMessageBoxAnswer(IDYES);
  EXPECT_EQ(C().OpenInSectionEditor(0, 0, TRUE, FALSE, nullptr), 0u);
  // The question, then the failure to start the editor.
  ASSERT_EQ(winplat::GetMessageBoxLog().size(), 2u);
  EXPECT_EQ(winplat::GetMessageBoxLog()[1].caption, "Error");
  EXPECT_NE(winplat::GetMessageBoxLog()[0].text.find("'IPE 200' aus\nder Reihe 'IPE'"), std::string::npos);
  EXPECT_TRUE(C().IsLoaded());
  // The copy went into the user database under "Eigene Profile".
  EXPECT_TRUE(C().ProfileExists("Eigene Profile", "IPE 200"));
}

TEST_F(Catalogue, DimensionsAndExtentsOfCatalogueProfiles) {
  MakeStandard({dbtest::Heb200("\\HEB\\HEB 200"), {"\\L\\L 100x10", 10, 10, 1.0, 0.6, 1.2, true}});
  DatabasesStartup();
  double bo = -1, bu, h, to, tu, ts, r;
  GetProfileDimensions("HEB", "HEB 200", &bo, &bu, &h, &to, &tu, &ts, &r);
  EXPECT_NEAR(bo, 200, 1e-6);
  EXPECT_NEAR(h, 170, 1e-6);  // the clear web height
  EXPECT_NEAR(ts, 9, 1e-6);
  EXPECT_NEAR(r, 18, 1e-6);
  double width, height;
  EXPECT_EQ(GetProfileExtents("HEB", "HEB 200", &width, &height, nullptr), 0);
  EXPECT_NEAR(width, 200, 1e-6);
  EXPECT_NEAR(height, 200, 1e-6);
  double first, second, third;
  GetWebFlangeDimensions("L", "L 100x10", &first, &second, &third);
  EXPECT_NEAR(first, 100, 1e-6);
  EXPECT_NEAR(second, 100, 1e-6);
  EXPECT_NEAR(third, 10, 1e-6);
  GetProfileDimensions("Fehlt", "X", &bo, &bu, &h, &to, &tu, &ts, &r);
  EXPECT_EQ(bo + bu + h + to + tu + ts + r, 0);
  EXPECT_EQ(GetProfileExtents("Fehlt", "X", &width, &height, nullptr), -1);
  XYVector points;
  GetProfileOutlinePoints("Fehlt", "X", points, 0, 0, 1);
  EXPECT_TRUE(points.empty());
}

TEST(SectionOutlines, ShapesOfTheGenerators) {
  XYVector i = MakeISectionOutline(0, 0, 200, 300, 15, 9, 0);
  ASSERT_EQ(i.size(), 16u);
  EXPECT_DOUBLE_EQ(i[2].x + 100, 95.5);
  EXPECT_DOUBLE_EQ(i[2].y + 150, 15);
  EXPECT_DOUBLE_EQ(i[3].x, i[2].x);
  EXPECT_DOUBLE_EQ(i[3].y, i[2].y);
  XYVector box = MakeBoxSectionOutline(0, 0, 200, 300, 15, 9, 0, 20);
  ASSERT_EQ(box.size(), 22u);
  EXPECT_DOUBLE_EQ(box[16].x, box[0].x);
  EXPECT_DOUBLE_EQ(box[16].y, box[0].y);
  EXPECT_DOUBLE_EQ(box[21].x, box[17].x);
  EXPECT_DOUBLE_EQ(box[21].y, box[17].y);
  XYVector mono;
  FillMonoSymmetricIOutline(mono, 100, 200, 300, 10, 20, 8, 0, XY{0, 0});
  EXPECT_DOUBLE_EQ(mono[0].y, -170);  // web mid-height on the centre
  EXPECT_DOUBLE_EQ(mono[7].y, 300 / 2.0 + 10);
  EXPECT_EQ(MakeSectionOutline(0, 1, 2, 5, 0).size(), 28u);
  EXPECT_DOUBLE_EQ(MakeSectionOutline(0, 1, 2, 5, 0)[0].x, 6);
  EXPECT_EQ(MakeSectionOutline(1, 0, 0, 1, 0).size(), 20u);
  EXPECT_TRUE(MakeSectionOutline(2, 0, 0, 1, 0).empty());
  XYVector rect = MakeRectangleOutline(1, 1, 2, 4);
  EXPECT_DOUBLE_EQ(rect[0].x, 0);
  EXPECT_DOUBLE_EQ(rect[0].y, 3);
}

}  // namespace
