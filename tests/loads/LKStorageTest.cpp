// The stored form "lastUeberlagerung": reading with the conversion of older data, writing, bounds on stored
// numbers, and the protocols stored under "rtfFiles".
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/win/pathmap.h"
#include "tests/loads/LoadsTestSupport.h"

namespace loadstest {
namespace {

class LKStorageTest : public ScriptedLoadsTest {
 protected:
  void SetUp() override {
    ScriptedLoadsTest::SetUp();
    m_doc = QXDOM_CreateDoc("t");
    m_input = QXDOM_AddChildElement(QXDOM_GetRootElement(m_doc), "input");
  }
  void TearDown() override { QXDOM_CloseDoc(m_doc); }

  // "lastUeberlagerung" with the attributes given and one "einwirkung" per attribute list.
  HQXELEM Stored(std::initializer_list<std::pair<const char*, int>> attributes,
                 std::initializer_list<std::initializer_list<std::pair<const char*, int>>> actions) {
    HQXELEM lk = QXDOM_AddChildElement(m_input, "lastUeberlagerung");
    for (const auto& [name, value] : attributes) QXDOM_SetInt(lk, name, value);
    HQXELEM list = QXDOM_AddChildElement(lk, "einwirkungen");
    for (const auto& action : actions) {
      HQXELEM e = QXDOM_AddChildElement(list, "einwirkung");
      for (const auto& [name, value] : action) QXDOM_SetInt(e, name, value);
    }
    return lk;
  }

  HQXDOC m_doc = nullptr;
  HQXELEM m_input = nullptr;
};

TEST_F(LKStorageTest, WritesAndReadsBack) {
  CLKData lk;
  lk.SetNorm(0);
  lk.modus = 2;
  lk.schneeHoehe = 0.4;
  lk.mitAlternativLasten = true;
  lk.lastfaelle = {{1, 1}, {2, 2}, {0, 2}, {3, 0}};
  CLKData::LK_EinwType permanent, snow, none;
  permanent.einw = 1;
  snow.einw = 2;
  snow.indexGruppe = snow.indexGruppeHHHH = 1;
  snow.indexKategorie = 7;
  snow.alternativgruppe = -1;
  snow.indexLuda = 3;
  none.einw = 0;
  lk.einwirkungen = {permanent, snow, none};
  lk.results.resize(2);
  lk.results[0].art = "GZT";
  lk.results[0].regel = "1.35*(1)";
  lk.results[0].desc = "Grund";
  lk.results[1].art = "GZG";

  lk.WriteData(m_input);
  lk.WriteData(m_input);
  EXPECT_EQ(lk.einwirkungen[1].alternativgruppe, 0);
  EXPECT_STREQ(lk.einwirkungen[0].desc, "1: Eigengewicht");
  EXPECT_STREQ(lk.einwirkungen[1].desc, "2: Schnee");
  EXPECT_STREQ(lk.einwirkungen[1].title, "2: Veränderlich, Schnee");
  EXPECT_DOUBLE_EQ(m_pexa->variables["psi2_kran"], 0.0);  // code 0 passes no crane factor

  HQXELEM element = QXDOM_FindFirstChild(m_input, "lastUeberlagerung");
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(QXDOM_FindNextChild(element, "lastUeberlagerung"), nullptr);
  EXPECT_EQ(QXDOM_GetInt(element, "version"), 2);
  HQXELEM results = QXDOM_FindFirstChild(element, "results");
  HQXELEM second = QXDOM_FindNextChild(QXDOM_FindFirstChild(results, "result"), "result");
  int attributes = 0;
  for (HQXATTR a = QXDOM_GetFirstAttrHandle(second); a; a = QXDOM_GetNextAttrHandle(a)) ++attributes;
  EXPECT_EQ(attributes, 3);  // an empty description is not written

  CLKData back;
  back.ReadData(m_input);
  EXPECT_EQ(back.modus, 2);
  EXPECT_EQ(back.lknorm, 0);
  EXPECT_EQ(back.version, 2);
  EXPECT_TRUE(back.mitAlternativLasten);
  EXPECT_DOUBLE_EQ(back.schneeHoehe, 0.4);
  ASSERT_EQ(back.lastfaelle.size(), 2u);  // load cases without a number or an action are not written
  ASSERT_EQ(back.einwirkungen.size(), 2u);
  EXPECT_EQ(back.einwirkungen[1].indexKategorie, 7);
  EXPECT_EQ(back.einwirkungen[1].indexLuda, 3);
  ASSERT_EQ(back.results.size(), 2u);
  EXPECT_STREQ(back.results[0].desc, "Grund");
  EXPECT_EQ(back.sicherheitsbeiwerte.kombinationsbeiwerte.size(), 12u);
  EXPECT_DOUBLE_EQ(back.sicherheitsbeiwerte.gamma_a, 3.01);
}

TEST_F(LKStorageTest, WritesNothingBeforeTheCodeIsSet) {
  CLKData lk;
  lk.WriteData(m_input);
  EXPECT_EQ(QXDOM_FindFirstChild(m_input, "lastUeberlagerung"), nullptr);
  lk.SetNorm(2);
  lk.schneeHoehe = 0.3;
  lk.WriteData(nullptr);
  lk.WriteData(m_input);
  HQXELEM element = QXDOM_FindFirstChild(m_input, "lastUeberlagerung");
  EXPECT_EQ(QXDOM_FindFirstChild(element, "lastfaelle"), nullptr);
  EXPECT_EQ(QXDOM_FindFirstChild(element, "results"), nullptr);
  EXPECT_DOUBLE_EQ(m_pexa->variables["h"], 1.0);
}

TEST_F(LKStorageTest, MissingElementReadsCodeOneAndKeepsTheRest) {
  CLKData lk;
  lk.lknorm = 4;
  lk.modus = 2;
  lk.ReadData(m_input);
  EXPECT_EQ(lk.lknorm, 1);
  EXPECT_EQ(lk.modus, 2);
  EXPECT_TRUE(lk.einwirkungen.empty());
  lk.ReadData(nullptr);
}

struct ConversionCase {
  int hhhh, position, category;
  bool alternatives;
  int lknorm;
  int hhhhOut, positionOut, categoryOut;
  bool message;
};

TEST_F(LKStorageTest, ConvertsActionsOfDataBeforeVersionOne) {
  const ConversionCase cases[] = {
      {7, 5, 4, false, 0, 2, 5, 6, true},   {13, 0, 2, false, 0, 3, 2, 1, false}, {14, 0, 5, false, 0, 4, 3, 0, false},
      {3, 0, 9, false, 0, 1, 1, 11, false}, {0, 0, 3, false, 0, 0, 0, 0, false},  {7, 1, 4, true, 0, 2, 2, 6, false},
      {20, 8, 10, false, 0, 20, 8, 10, false}, {3, 0, 4, false, 1, 1, 1, 0, false},
  };
  for (const ConversionCase& c : cases) {
    QXDOM_DeleteAllElements(m_input, "lastUeberlagerung");
    winplat::ClearMessageBoxLog();
    Stored({{"lknorm", c.lknorm}, {"version", 0}, {"modus", 3}, {"mitAlternativLasten", c.alternatives}},
           {{{"einw", 1}, {"indexGruppeHHHH", c.hhhh}, {"indexGruppe", c.position}, {"indexKategorie", c.category}}});
    CLKData lk;
    lk.ReadData(m_input);
    ASSERT_EQ(lk.einwirkungen.size(), 1u);
    const auto& a = lk.einwirkungen[0];
    EXPECT_EQ(a.indexGruppeHHHH, c.hhhhOut) << c.hhhh;
    EXPECT_EQ(a.indexGruppe, c.positionOut) << c.hhhh;
    EXPECT_EQ(a.indexKategorie, c.categoryOut) << c.hhhh;
    EXPECT_EQ(Messages().size(), c.message ? 1u : 0u) << c.hhhh;
  }
  EXPECT_EQ(Messages(), std::vector<std::string>{});
}

TEST_F(LKStorageTest, PermanentActionsLoseTheirVariableFields) {
  Stored({{"version", 2}, {"modus", 3}}, {{{"einw", 1}, {"indexGruppeHHHH", 0}, {"indexGruppe", 0},
                                            {"alternativgruppe", 4}, {"indexKLED", 2}, {"indexKategorie", 5},
                                            {"einwNichtAufteilen", 1}},
                                           {{"einw", 2}, {"indexGruppe", 3}, {"indexKategorie", 5}}});
  CLKData lk;
  lk.ReadData(m_input);
  ASSERT_EQ(lk.einwirkungen.size(), 2u);
  EXPECT_EQ(lk.einwirkungen[0].alternativgruppe, 0);
  EXPECT_EQ(lk.einwirkungen[0].indexKLED, 0);
  EXPECT_EQ(lk.einwirkungen[0].indexKategorie, 0);
  EXPECT_FALSE(lk.einwirkungen[0].einwNichtAufteilen);
  EXPECT_EQ(lk.einwirkungen[1].indexGruppeHHHH, 3);  // taken from the group position
  EXPECT_EQ(lk.einwirkungen[1].indexKategorie, 5);

  std::vector<CLKData::LK_EinwType> actions;
  CLKData::ReadEinwirkungen(m_input, actions);
  ASSERT_EQ(actions.size(), 2u);
  EXPECT_EQ(actions[1].indexGruppeHHHH, 3);
}

TEST_F(LKStorageTest, NumbersThatSizeTablesAreBounded) {
  HQXELEM lk = Stored({{"version", 2}, {"modus", 3}},
                      {{{"einw", 2147483647}, {"indexGruppeHHHH", 1}},
                       {{"einw", 3}, {"indexGruppeHHHH", 1}, {"alternativgruppe", 2000000000}},
                       {{"einw", 4}, {"indexGruppeHHHH", 1}, {"alternativgruppe", -7}}});
  HQXELEM cases = QXDOM_AddChildElement(lk, "lastfaelle");
  for (int einw : {3, 2147483647, -5, 4}) {
    HQXELEM c = QXDOM_AddChildElement(cases, "lastfall");
    QXDOM_SetInt(c, "lf", 10 + einw % 7);
    QXDOM_SetInt(c, "einw", einw);
  }
  CLKData data;
  data.ReadData(m_input);
  ASSERT_EQ(data.einwirkungen.size(), 2u);
  EXPECT_EQ(data.einwirkungen[0].einw, 3);
  EXPECT_EQ(data.einwirkungen[0].alternativgruppe, 0);
  EXPECT_EQ(data.einwirkungen[1].alternativgruppe, 0);
  ASSERT_EQ(data.lastfaelle.size(), 2u);
  data.UpdateEinwirkungenFromLastfaelle();
  EXPECT_LE(data.lastfallTexts.GetSize(), 5);
}

class ProtocolTest : public LKStorageTest {};

TEST_F(ProtocolTest, StoresBothProtocolsAndDeletesTheFiles) {
  FakeOwner owner("PAXO", "S3", 0);
  CLKData& lk = owner.lk;
  lk.userRules = true;
  lk.results.resize(1);
  lk.results[0].art = "GZT";
  lk.results[0].regel = "1.35*(1)";
  lk.WriteProtocols();

  HQXELEM files = QXDOM_FindFirstChild(QXDOM_GetRootElement(owner.doc), "rtfFiles");
  ASSERT_NE(files, nullptr);
  EXPECT_STREQ(QXDOM_GetString(files, "lastueberlagerung_gammaPsi"), "{\\rtf1 protocol 1 0 rules 0}");
  EXPECT_STREQ(QXDOM_GetString(files, "lastueberlagerung_kombRegeln"), "{\\rtf1 protocol 0 1 rules 1}");
  EXPECT_TRUE(QXDOM_IsBinaryAttr(files, "lastueberlagerung_kombRegeln"));
  ASSERT_EQ(m_pexa->protocolFiles.size(), 2u);
  for (const std::string& file : m_pexa->protocolFiles) {
    const std::filesystem::path host = winplat::ToHostPath(file.c_str());
    EXPECT_FALSE(std::filesystem::exists(host)) << file;
    EXPECT_NE(host.parent_path(), m_project) << file;
  }
  EXPECT_TRUE(std::filesystem::is_empty(m_project));
  EXPECT_EQ(m_pexa->calls, (std::vector<std::string>{"SetKombiStr 0 1.35*(1)", "SetKombiTypStr 0 GZT"}));
}

TEST_F(ProtocolTest, NothingWithoutCodeOrWhenTheLibraryFails) {
  FakeOwner owner("PAXO", "S3", 0);
  CLKData unset;
  unset.owner = &owner;
  unset.WriteProtocols();
  EXPECT_TRUE(m_pexa->protocolFiles.empty());

  m_pexa->protocolFails = true;
  owner.lk.protocolGammaPsi = false;
  owner.lk.WriteProtocols();
  EXPECT_EQ(m_pexa->protocolFiles.size(), 1u);
  EXPECT_EQ(QXDOM_FindFirstChild(QXDOM_GetRootElement(owner.doc), "rtfFiles"), nullptr);
  EXPECT_FALSE(std::filesystem::exists(winplat::ToHostPath(m_pexa->protocolFiles[0].c_str())));
}

}  // namespace
}  // namespace loadstest
