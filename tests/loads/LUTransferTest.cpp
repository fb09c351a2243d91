// Load transfers from source position files: the refresh of a position's transfers, what they make of beam
// supports, roofs and design codes, the developer's logs, and bad sources.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "env/Registry.h"
#include "env/SettingsKeys.h"
#include "platform/win/winplat_files.h"
#include "tests/loads/LoadsTestSupport.h"

namespace loadstest {
namespace {

namespace fs = std::filesystem;

class TransferTest : public LoadsTest {
 protected:
  // (lc, type, direction, val2) of the loads of a transfer.
  struct LoadRow {
    int lc, type, direction;
    double z;
    bool operator==(const LoadRow&) const = default;
  };
  // Copies each load's case, type, direction and val2 value in list order, so a whole transfer
  // compares with one EXPECT_EQ against a literal table.
  static std::vector<LoadRow> Loads(const CLUDataObj& t) {
    std::vector<LoadRow> out;
    for (const CLoad& load : t.loads) out.push_back({load.lc, load.ltype, load.direction, load.val2.GetValue()});
    return out;
  }
  // "number: desc (group/category/alternative group)" of every own action.
  static std::vector<std::string> Actions(const CLKData& lk) {
    std::vector<std::string> out;
    // The three numbers in parentheses let an expectation check where an own action was placed:
    // "(1/0/1)" is group 1, category 0, alternative group 1.
    for (const auto& a : lk.einwirkungen)
      out.push_back(std::to_string(a.einw) + " " + a.desc.GetString() + " (" + std::to_string(a.indexGruppeHHHH) + "/" +
                    std::to_string(a.indexKategorie) + "/" + std::to_string(a.alternativgruppe) + ")");
    return out;
  }
  // Every file below the temporary root with its size, to see that nothing was written.
  std::set<std::string> Files() const {
    std::set<std::string> out;
    // Directories get "d" instead of a size, so the set changes when any file below m_root
    // appears, vanishes or changes size, including files outside the project folder.
    for (const auto& entry : fs::recursive_directory_iterator(m_root))
      out.insert(entry.path().string() + ":" + (entry.is_regular_file() ? std::to_string(entry.file_size()) : "d"));
    return out;
  }
};

TEST_F(TransferTest, BeamSupportBecomesPointLoadsAndOwnActionsOfAColumn) {
  WriteSource("Beam", BeamSource());
  FakeOwner column("PAXO", "S3", 0);
  column.AddTransfer("Beam", "a", 1);
  column.transfers.RefreshAll();

  const CLUDataObj& t = column.transfers.GetAt(0);
  EXPECT_TRUE(Messages().empty());
  // The source's program id is its lowercased program and module name: DREL with B2 gives drelb2.
  EXPECT_STREQ(t.progModul, "drelb2");
  // The own actions take the group and category of the source actions, their names from the library.
  EXPECT_EQ(Actions(column.lk),
            (std::vector<std::string>{"1 1: Ständige Einwirkung (0/0/0)", "2 2: Nutzlasten Kategorie A, B (1/0/0)",
                                      "3 3: Schneelasten bis NN +1000 m (1/7/0)", "4 4: Windlasten (1/6/0)"}));
  EXPECT_EQ(column.lk.einwirkungen[1].indexKLED, 2);  // medium duration
  EXPECT_EQ(column.lk.einwirkungen[2].indexKLED, 3);  // short duration
  EXPECT_FALSE(column.lk.einwirkungen[2].einwNichtAufteilen);
  EXPECT_EQ(column.lk.einwirkungen[3].indexKLED, 3);
  EXPECT_TRUE(column.lk.einwirkungen[3].einwNichtAufteilen);  // wind is not split
  EXPECT_EQ(column.lk.einwirkungen[3].indexLuda, 1);
  // In mode 1 each source action becomes one own action and one load of type 10 in direction 2.
  // That load carries the action's max reaction: 12, 8, 5 and 2 from BeamSource.
  EXPECT_EQ(Loads(t), (std::vector<LoadRow>{{1, 10, 2, 12}, {2, 10, 2, 8}, {3, 10, 2, 5}, {4, 10, 2, 2}}));
  EXPECT_STREQ(t.loads[1].desc, "infolge Einw. 2: Nutzlast");

  // A second refresh makes the same actions again, not more.
  column.transfers.RefreshAll();
  EXPECT_EQ(column.lk.einwirkungen.size(), 4u);
  EXPECT_EQ(Loads(column.transfers.GetAt(0)).size(), 4u);

  // Writing the list into the owner's input and reading it into a fresh list must give back the
  // same loads and the same source-to-own action table.
  column.transfers.WriteData(column.Input());
  CLUDataList back;
  back.ReadData(column.Input());
  ASSERT_EQ(back.GetSize(), 1);
  EXPECT_EQ(Loads(back.GetAt(0)), Loads(t));
  // The table is indexed by source action number. Here action n goes to own action n, and index 0
  // holds 0.
  EXPECT_EQ(back.GetAt(0).EinwSrc2DestMax, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(TransferTest, MaximaAndNegativeMinimaBecomeAlternativePairs) {
  WriteSource("Beam", BeamSource());
  FakeOwner column("PAXO", "S3", 0);
  column.AddTransfer("Beam", "A", 2);
  // In mode 2 a reaction with a negative minimum gets a second own action for that minimum, and
  // both share an alternative group. Imposed load 8/-3 becomes actions 2 and 3 in group 1, and
  // wind 2/-2 becomes actions 5 and 6 in group 2. Permanent 12/12 and snow 5/0 keep one action
  // each.
  column.transfers.RefreshAll();
  EXPECT_EQ(Actions(column.lk),
            (std::vector<std::string>{"1 1: Ständige Einwirkung (0/0/0)", "2 2: Nutzlasten Kategorie A, B (1/0/1)",
                                      "3 3: Nutzlasten Kategorie A, B (1/0/1)",
                                      "4 4: Schneelasten bis NN +1000 m (1/7/0)", "5 5: Windlasten (1/6/2)",
                                      "6 6: Windlasten (1/6/2)"}));
  EXPECT_EQ(Loads(column.transfers.GetAt(0)), (std::vector<LoadRow>{{1, 10, 2, 12}, {2, 10, 2, 8}, {3, 10, 2, -3},
                                                                     {4, 10, 2, 5}, {5, 10, 2, 2}, {6, 10, 2, -2}}));
}

TEST_F(TransferTest, RoofSupportBecomesLineLoadsOfABeamInItsDesignCode) {
  SourceDesc roof;
  roof.prog = "VELM";
  roof.module = "D1";
  roof.lknorm = 3;  // snow up to 1000 m is category 11 there
  roof.quer = 2.5;
  roof.actions = {{1, 0, 0, 0, "1: Dach"}, {2, 1, 11, 0, "2: Schnee"}};
  roof.loadCases = {{1, 1}, {2, 2}};
  // The roof reactions are in kN/m: 3 for the roof action and a max of 4 for snow.
  roof.reactions = {{"1: Dach", 3.0, 3.0, "kN/m"}, {"2: Schnee", 4.0, 0.0, "kN/m"}};
  WriteSource("Roof", roof);

  FakeOwner beam("DREL", "B2", 0);
  CLUDataObj& t = beam.AddTransfer("Roof", "A", 1);
  // xl is the loaded length; the type 13 line loads are expected to carry it as length 6.
  t.xl = 6.0;
  beam.transfers.RefreshAll();
  EXPECT_EQ(Actions(beam.lk), (std::vector<std::string>{"1 1: Ständige Einwirkung (0/0/0)",
                                                        "2 2: Schneelasten bis NN +1000 m (1/7/0)"}));
  EXPECT_EQ(Loads(t), (std::vector<LoadRow>{{1, 13, 2, 3}, {2, 13, 2, 4}}));
  EXPECT_DOUBLE_EQ(t.loads[0].length.GetValue(), 6.0);
  // The source's quer e of 2.5 is taken over into the transfer's e.
  EXPECT_DOUBLE_EQ(t.e, 2.5);

  // As point loads the line values are multiplied by e: 3 · 2.5 = 7.5 and 4 · 2.5 = 10, with
  // length and xl set back to 0.
  t.einzelLast = 1;
  beam.transfers.RefreshAll();
  EXPECT_EQ(Loads(t), (std::vector<LoadRow>{{1, 10, 2, 7.5}, {2, 10, 2, 10}}));
  EXPECT_DOUBLE_EQ(t.loads[0].length.GetValue(), 0.0);
  EXPECT_DOUBLE_EQ(t.xl.GetValue(), 0.0);
}

TEST_F(TransferTest, SupportsMatchIgnoringCaseAndTheFactorScales) {
  SourceDesc source = BeamSource();
  // Three supports A, B and a each hold one action. Both A and a are expected to match the
  // transfer's A, and B's 100 kN is ignored.
  source.exports = [](HQXELEM exports) {
    for (const char* name : {"A", "B", "a"}) {
      HQXELEM support = QXDOM_AddChildElement(exports, "folder");
      QXDOM_SetString(support, "desc", name);
      // Each support gets a direction folder z-z holding one action folder. The action folder is
      // built first and its parent is named afterwards.
      HQXELEM action = QXDOM_AddChildElement(QXDOM_AddChildElement(support, "folder"), "folder");
      QXDOM_SetString(QXDOM_GetParentElement(action), "desc", "z-z");
      QXDOM_SetString(action, "desc", "1: Eigengewicht");
      HQXELEM value = QXDOM_AddChildElement(action, "value");
      QXDOM_SetString(value, "desc", "max");
      QXDOM_SetString(value, "unit", "kN");
      QXDOM_SetDouble(value, "val", name[0] == 'B' ? 100.0 : 10.0);
    }
  };
  WriteSource("Beam", source);
  FakeOwner column("PAXO", "S3", 0);
  CLUDataObj& t = column.AddTransfer("Beam", "A", 1);
  t.Faktor = -1.5;
  column.transfers.RefreshAll();
  // Two definitions from A and a; each 10 kN max times the factor -1.5 gives -15 on action 1.
  EXPECT_EQ(t.lastDefs.size(), 2u);
  EXPECT_EQ(Loads(t), (std::vector<LoadRow>{{1, 10, 2, -15}, {1, 10, 2, -15}}));
}

TEST_F(TransferTest, ActionsOfTheSourceAreReCodedIntoTheOwnDesignCode) {
  // Each row lists the source design code, the own design code, the snow action's category in the
  // source, and the category expected after the refresh. For example, category 7 in code 0 becomes
  // 11 in code 3.
  for (const auto& [sourceCode, ownCode, sourceCategory, ownCategory] :
       std::vector<std::tuple<int, int, int, int>>{{0, 3, 7, 11}, {3, 0, 11, 7}, {3, 4, 10, 8}, {4, 5, 7, 7},
                                                   {3, 3, 11, 11}, {1, 3, 2, 2}, {0, 2, 7, 7}, {5, 3, 8, 10}}) {
    SourceDesc source = BeamSource();
    source.lknorm = sourceCode;
    // actions[2] is the snow action of BeamSource.
    source.actions[2].indexKategorie = sourceCategory;
    WriteSource("Beam", source);
    FakeOwner column("PAXO", "S3", ownCode);
    column.AddTransfer("Beam", "A", 1);
    column.transfers.RefreshAll();
    ASSERT_EQ(column.lk.einwirkungen.size(), 4u);
    EXPECT_EQ(column.lk.einwirkungen[2].indexKategorie, ownCategory) << sourceCode << " -> " << ownCode;
  }
}

TEST_F(TransferTest, EachSourceIsOpenedOnceAndReadAfreshInEveryRefresh) {
  WriteSource("Beam", BeamSource());
  FakeOwner column("PAXO", "S3", 0);
  column.AddTransfer("Beam", "A", 1);
  // The second transfer names the same file in lower case and must share the one opened source.
  column.AddTransfer("beam", "A", 1);
  // Every open of the file after the first fails: both transfers must still be made.
  winplat::FailOpenForTests("Beam.qxx", ERROR_ACCESS_DENIED, -1, 1);
  column.transfers.RefreshAll();
  winplat::ClearOpenFailuresForTests();
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(Loads(column.transfers.GetAt(1)).size(), 4u);
  EXPECT_EQ(column.lk.einwirkungen.size(), 4u);
  // Two transfers of the same file count as one opened source.
  EXPECT_EQ(column.transfers.GetSourcesOpened(), 1);

  // The file is rewritten between refreshes and the new value must appear, so a read source is not
  // kept into the next refresh. The counter again reads 1 for the new refresh alone.
  SourceDesc changed = BeamSource();
  changed.reactions[0].max = changed.reactions[0].min = 20.0;
  WriteSource("Beam", changed);
  column.transfers.RefreshAll();
  EXPECT_DOUBLE_EQ(column.transfers.GetAt(0).loads[0].val2.GetValue(), 20.0);
  EXPECT_EQ(column.transfers.GetSourcesOpened(), 1);
}

// Every source document a refresh or a calculation opens is closed again, also when reading fails.
TEST_F(TransferTest, SourceDocumentsAreClosedAfterEveryRefresh) {
  WriteSource("Beam", BeamSource());
  SourceDesc noActions = BeamSource();
  noActions.withActions = false;
  WriteSource("Bare", noActions);
  FakeOwner column("PAXO", "S3", 0);
  column.AddTransfer("Beam", "A", 1);
  column.AddTransfer("Beam", "Z", 1);  // no such support
  column.AddTransfer("Bare", "A", 1);  // no actions
  column.AddTransfer("Missing", "A", 1);
  column.transfers.RefreshAll();
  // Three of the four transfers fail, each with one message: the missing support Z, a source
  // without actions, and a missing file.
  EXPECT_EQ(Messages().size(), 3u);
  ASSERT_EQ(column.transfers.GetRefreshFailures().size(), 3u);  // for the caller to report, not to show
  EXPECT_STREQ(column.transfers.GetRefreshFailures()[0], "Lastübernahme: Auflagerung Z wurde nicht in Pos. Beam gefunden");
  // Only Beam and Bare are counted; the missing file is never opened.
  EXPECT_EQ(column.transfers.GetSourcesOpened(), 2);
  EXPECT_EQ(CLUSourceDocuments::GetDocumentsOpenNow(), 0);
  // A single transfer's Calc outside a refresh also closes what it opens and still makes the four
  // loads.
  column.transfers.GetAt(0).Calc();
  EXPECT_EQ(CLUSourceDocuments::GetDocumentsOpenNow(), 0);
  EXPECT_EQ(column.transfers.GetAt(0).loads.size(), 4u);
  // After the second transfer is pointed at A and the two other failing ones are deactivated, the
  // next refresh must report no failures, so failures of an earlier refresh do not remain.
  column.transfers.GetAt(1).auflager = "A";
  column.transfers.GetAt(2).aktiv = column.transfers.GetAt(3).aktiv = false;
  column.transfers.RefreshAll();
  EXPECT_TRUE(column.transfers.GetRefreshFailures().empty());
}

TEST_F(TransferTest, DeveloperLogsOnlyForTheDeveloperUser) {
  WriteSource("Beam", BeamSource());
  FakeOwner column("PAXO", "S3", 0);
  column.AddTransfer("Beam", "A", 1);
  column.transfers.RefreshAll();
  // Before the developer user is set, a refresh must write no dump.
  EXPECT_FALSE(fs::exists(m_project / "LuData_1.log"));

  CRegistry reg;
  ASSERT_TRUE(reg.Connect(HKEY_CURRENT_USER, nullptr));
  ASSERT_TRUE(reg.CreateKey(kSettingsBaseKey));
  // The stored developer user differs in case from the ORVANUSER value below, yet the logs are
  // expected, so the two are matched ignoring case.
  ASSERT_TRUE(reg.SetStringValue(kDeveloperUserValue, "Tester"));
  reg.Close();
  setenv("ORVANUSER", "TESTER", 1);
  column.transfers.RefreshAll();
  const std::string dump = quvotest::ReadHostFile((m_project / "LuData_2.log").string());
  // The dump starts with the Calc header, the position and support, and both program ids: source
  // drelb2 and own paxos3.
  EXPECT_EQ(dump.rfind("Calc() Anfang\n\nPosName=Beam,  AuflName=A\nProgModusl=drelb2,  ProgModulDest=paxos3\n", 0), 0u);
  EXPECT_NE(dump.find("\nCalc() Ende\n"), std::string::npos);
  // One line per load; wind, action 4, carries val2 2.00 from its max reaction.
  EXPECT_NE(dump.find("Einw= 4, Typ=10, Richtung=2, xa=  0.00, xl=  0.00, val0=   0.00, val1=   0.00, val2=   2.00"),
            std::string::npos);
  // A row of 95 '#' characters is expected as a separator in the dump.
  EXPECT_NE(dump.find(std::string(95, '#')), std::string::npos);
  const std::string read = quvotest::ReadHostFile((m_project / "Lasten.log").string());
  EXPECT_EQ(read.rfind("\nLasten angelesen\n\nPosition=Beam, Auflager=A\n", 0), 0u);
  // The read log lists imposed-load action 2 with its max 8 and min -3 from BeamSource.
  EXPECT_NE(read.find("iEinw= 2, iRichtg=2, iRichtgM=-1, iLastTyp=10\nAmax=    8.00, Amin=   -3.00"),
            std::string::npos);
  EXPECT_TRUE(fs::exists(m_project / "LastenGetrenntt.log"));
}

TEST_F(TransferTest, SourcePositionsOfPaxoB3KeepTheirActionsInTheConstructionStage) {
  SourceDesc source;
  source.prog = "PAXO";
  source.module = "B3";
  // Action 3 is in group 2 in the source; after reading it is expected in group 1 with alternative
  // group -1.
  source.actions = {{1, 0, 0, 0, "1: G"}, {2, 1, 1, 0, "2: Q"}, {3, 2, 1, 0, "3: Alt"}};
  source.loadCases = {{1, 1}, {2, 2}, {3, 3}};
  source.reactions = {{"1: G", 5, 5}, {"2: Q", 3, 3}, {"7: Alternative", 4, 4}};
  WriteSource("Stage", source);
  FakeOwner column("PAXO", "S3", 0);
  CLUDataObj& t = column.AddTransfer("Stage", "A", 1);
  column.transfers.RefreshAll();
  EXPECT_TRUE(Messages().empty());
  ASSERT_EQ(t.lastDefs.size(), 3u);
  // The third reaction folder is numbered 7, yet the third definition is expected to carry action
  // 3.
  EXPECT_EQ(t.lastDefs[2].iEinw, 3);
  EXPECT_EQ(t.source.einwirkungen[2].indexGruppeHHHH, 1);
  EXPECT_EQ(t.source.einwirkungen[2].alternativgruppe, -1);
  EXPECT_EQ(Loads(t).size(), 3u);
}

// A position text and the single message expected for it; nullptr stands for the cannot-be-read
// text built from the position itself.
struct BadSource {
  const char* position;
  const char* message;
};

TEST_F(TransferTest, BadSourcesShowOneMessageAndTheReadingGoesOn) {
  WriteSource("Good", BeamSource());
  // Files that are not position documents: one holds plain text and one is empty.
  quvotest::WriteHostFile((m_project / "Garbage.qxx").string(), "this is not a position");
  quvotest::WriteHostFile((m_project / "Empty.qxx").string(), "");
  SourceDesc other;
  other.prog = "QUVO";
  other.module = "";
  other.withActions = false;
  WriteSource("Other", other);
  SourceDesc noSupport = BeamSource();
  noSupport.exports = [](HQXELEM exports) { QXDOM_SetString(QXDOM_AddChildElement(exports, "folder"), "desc", "B"); };
  WriteSource("NoSupport", noSupport);
  SourceDesc huge = BeamSource();
  // Actions numbered INT_MAX and -5 are expected to be refused as if the source had no actions at
  // all.
  huge.actions = {{2147483647, 1, 1, 2147483647}, {-5, 1, 1, -9}};
  huge.loadCases = {{1, 2147483647}, {2, -5}};
  huge.reactions = {{"2147483647: X", 1, 1}, {"-5: Y", 2, 2}};
  WriteSource("Huge", huge);
  // Copies of a good source in a subfolder and in the folder above, and the absolute host path of
  // the latter, must all be refused as positions.
  fs::create_directory(m_project / "sub");
  fs::copy_file(m_project / "Good.qxx", m_project / "sub" / "Good.qxx");
  fs::copy_file(m_project / "Good.qxx", m_root / "Up.qxx");
  const std::string hostPath = (m_root / "Up").string();

  const BadSource cases[] = {
      {"Missing", "Lastübernahme: Pos. Missing kann nicht gelesen werden"},
      {"Garbage", "Lastübernahme: Pos. Garbage kann nicht gelesen werden"},
      {"Empty", "Lastübernahme: Pos. Empty kann nicht gelesen werden"},
      {"Other", "LUData: Lasten von Pos. Other können nicht übernommen werden, da in Pos. Other keine Einwirkungen "
                "definiert sind"},
      {"NoSupport", "Lastübernahme: Auflagerung A wurde nicht in Pos. NoSupport gefunden"},
      {"Huge", "LUData: Lasten von Pos. Huge können nicht übernommen werden, da in Pos. Huge keine Einwirkungen "
               "definiert sind"},
      {"sub\\Good", "Lastübernahme: Pos. sub\\Good kann nicht gelesen werden"},
      {"sub/Good", "Lastübernahme: Pos. sub/Good kann nicht gelesen werden"},
      {"..\\Up", "Lastübernahme: Pos. ..\\Up kann nicht gelesen werden"},
      {"C:\\Up", "Lastübernahme: Pos. C:\\Up kann nicht gelesen werden"},
      {hostPath.c_str(), nullptr},
  };
  // The file list is taken before the loop, so the last check shows that no case wrote, removed or
  // resized any file.
  const std::set<std::string> before = Files();
  for (const BadSource& c : cases) {
    // The log is cleared per case, so each case must show exactly one message.
    winplat::ClearMessageBoxLog();
    FakeOwner column("PAXO", "S3", 0);
    // The failing transfer uses mode 2 and gets a stored load of case 9, which must survive the
    // failed refresh.
    CLUDataObj& bad = column.AddTransfer(c.position, "A", 2);
    CLoad stored;
    stored.lc = 9;
    stored.val2 = 1.0;
    bad.loads = {stored};
    // A good transfer listed after the bad one must still get its four loads, so one bad source
    // does not stop the rest.
    column.AddTransfer("Good", "A", 1);
    column.transfers.RefreshAll();

    const std::string expected = c.message ? c.message : "Lastübernahme: Pos. " + std::string(c.position) +
                                                            " kann nicht gelesen werden";
    EXPECT_EQ(Messages(), std::vector<std::string>{expected}) << c.position;
    ASSERT_EQ(bad.loads.size(), 1u) << c.position;
    EXPECT_EQ(bad.loads[0].lc, 9) << c.position;
    EXPECT_EQ(column.transfers.GetAt(1).loads.size(), 4u) << c.position;
  }
  EXPECT_EQ(Files(), before);
}

TEST_F(TransferTest, AFailureShowsOneMessageForSeveralTransfers) {
  FakeOwner column("PAXO", "S3", 0);
  column.AddTransfer("Missing", "A", 1);
  column.AddTransfer("Missing", "A", 2);
  // The two transfers of the same missing file share one message, and the empty position adds
  // none.
  column.AddTransfer("", "A", 1);
  column.transfers.RefreshAll();
  EXPECT_EQ(Messages(), std::vector<std::string>{"Lastübernahme: Pos. Missing kann nicht gelesen werden"});
}

TEST_F(TransferTest, InactiveTransfersAndTransfersWithoutOwnerDocumentStay) {
  WriteSource("Beam", BeamSource());
  FakeOwner column("PAXO", "S3", 0);
  CLUDataObj& inactive = column.AddTransfer("Beam", "A", 1);
  inactive.aktiv = false;
  column.transfers.RefreshAll();
  EXPECT_TRUE(inactive.loads.empty());
  // An inactive transfer also adds no own actions.
  EXPECT_TRUE(column.lk.einwirkungen.empty());

  // Without an owner, Calc is expected to make no loads and show nothing.
  CLUDataObj alone;
  alone.position = "Beam";
  alone.auflager = "A";
  alone.Calc();
  EXPECT_TRUE(alone.loads.empty());
  EXPECT_TRUE(Messages().empty());
}

TEST_F(TransferTest, ACalculationOfItsOwnReadsTheOwnActionsFirst) {
  WriteSource("Beam", BeamSource());
  FakeOwner column("PAXO", "S3", 0);
  CLKData stored;
  stored.SetNorm(0);
  CLKData::LK_EinwType permanent;
  permanent.einw = 7;
  stored.einwirkungen = {permanent};
  stored.lastfaelle = {{1, 7}};
  // Action 7 and load case 1 → action 7 are stored only in the owner's input document, not in
  // column.lk, so Calc must read them from there first.
  stored.WriteData(column.Input());
  CLUDataObj t;
  t.owner = &column;
  t.position = "Beam";
  t.auflager = "A";
  t.einwModus = 1;
  t.Calc();
  ASSERT_FALSE(column.lk.einwirkungen.empty());
  EXPECT_EQ(column.lk.einwirkungen[0].einw, 7);
  EXPECT_EQ(t.loads[0].lc, 7);  // the permanent source action goes to the own permanent action
}

}  // namespace
}  // namespace loadstest

namespace loadstest {
namespace {

TEST_F(TransferTest, DeeplyNestedExportsAreReadToABoundedDepth) {
  WriteSource("Deep", BeamSource());
  std::string xml = quvotest::ReadHostFile((m_project / "Deep.qxx").string());
  const size_t exports = xml.find("<exports>");
  ASSERT_NE(exports, std::string::npos);
  std::string nested = "<exports><folder desc=\"A\"><folder desc=\"z-z\"><folder desc=\"1: Eigengewicht\">"
                       "<value desc=\"max\" unit=\"kN\" val=\"3\"/>";
  // 100000 nested folders, each with one value.
  for (int i = 0; i < 100000; ++i) nested += "<folder desc=\"2: Nutzlast\"><value desc=\"max\" unit=\"kN\" val=\"1\"/>";
  for (int i = 0; i < 100000; ++i) nested += "</folder>";
  nested += "</folder></folder></folder></exports>";
  // 10 is the length of "</exports>", so the whole old exports element is replaced.
  xml.replace(exports, xml.find("</exports>") + 10 - exports, nested);
  quvotest::WriteHostFile((m_project / "Deep.qxx").string(), xml);

  FakeOwner column("PAXO", "S3", 0);
  CLUDataObj& t = column.AddTransfer("Deep", "A", 1);
  column.transfers.RefreshAll();
  EXPECT_TRUE(Messages().empty());
  // Reading stops at some depth without a message: more than the first definition is read, but
  // fewer than 100.
  EXPECT_GT(t.lastDefs.size(), 1u);
  EXPECT_LT(t.lastDefs.size(), 100u);
}

TEST_F(TransferTest, CandidatesAreOtherPositionsOfFamiliesThatExportSupports) {
  WriteSource("Own", BeamSource());
  WriteSource("beta", BeamSource());
  SourceDesc column = BeamSource();
  column.prog = "PAXO";
  column.module = "S3";
  WriteSource("Alpha", column);
  SourceDesc document = BeamSource();
  document.prog = "QUVO";
  WriteSource("Doc", document);
  fs::create_directory(m_project / "sub");
  fs::copy_file(m_project / "beta.qxx", m_project / "sub" / "Gamma.qxx");

  FakeOwner owner("DREL", "B2", 0);
  // The owner's file lies in another folder and is named in upper case; Own.qxx in the project
  // folder is still expected to be left out.
  owner.fileName = "C:\\somewhere\\OWN.qxx";
  CLUDataObj t;
  t.owner = &owner;
  CStringArray names;
  t.ListCandidatePositions(names);
  // Only Alpha (PAXO S3) and beta (DREL B2) are expected, in name order ignoring case. The QUVO
  // document, the owner's file and the copy in sub are not listed.
  ASSERT_EQ(names.GetSize(), 2);
  EXPECT_STREQ(names[0], "Alpha.qxx");
  EXPECT_STREQ(names[1], "beta.qxx");

  CLUDataObj::ListSupports(names[0], names);
  ASSERT_EQ(names.GetSize(), 1);
  EXPECT_STREQ(names[0], "A");
  // A path into a subfolder yields no supports.
  CLUDataObj::ListSupports("sub\\Gamma.qxx", names);
  EXPECT_EQ(names.GetSize(), 0);
}

}  // namespace
}  // namespace loadstest
