// The profile cache document: what the catalogue reads from it equals what the library computes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "NimbTestSupport.h"
#include "platform/qxdom/qxdom.h"
#include "tests/support/TempDir.h"

namespace {

std::string Bytes(HQXELEM e, const char* name) {
  std::string b(QXDOM_GetBinDataLength(e, name), '\0');
  QXDOM_GetBinData(e, name, b.data());
  return b;
}

TEST(ProfileCache, HoldsEveryProfileAsTheLibraryComputesIt) {
  quvotest::TempDir dir("nimb");
  const std::string path = dir.Win("profil.nbw");
  const int db = NIMB_DB_Open(path.c_str(), 3);
  Section i, l, plate;
  nimb::AddRolledI(*i, 10, 5.5, 0.41, 0.57, 0.7);
  nimb::AddAngle(*l, 10, 10, 1, 1.2, 0.6);
  NIMB_PRO_AddWLine(*plate, Wall(0, 0, 4, 0, 1));
  NIMB_PRO_AddWLine(*plate, Wall(0, 3, 4, 3, 1));  // two parts: no radii
  NIMB_DB_AddProject(db, "\\IPE\\IPE 100", *i);
  NIMB_DB_AddProject(db, "\\a\\b\\L 100/10", *l);
  NIMB_DB_AddProject(db, "\\Flach", *plate);
  NIMB_DB_AddProject(db, "\\a\\b\\L 100/10", *i);  // the same name twice
  ASSERT_EQ(NIMB_DB_Save(db, nullptr), 0);
  NIMB_DB_Close(db);
  ASSERT_TRUE(nimb::WriteProfileCache(path.c_str(), nullptr));

  HQXDOC doc = QXDOM_OpenDoc(dir.Win("profil.v2.nbb").c_str());
  ASSERT_NE(doc, nullptr);
  HQXELEM root = QXDOM_GetRootElement(doc);
  HQXELEM info = QXDOM_FindFirstChild(root, "info");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(QXDOM_GetDouble(info, "dblversion"), 2.0);
  // Folders in breadth-first order, named without backslashes; root profiles under "_".
  std::vector<std::string> names;
  for (HQXELEM e = QXDOM_GetFirstChild(root); e; e = QXDOM_GetNextChild(e))
    names.push_back(static_cast<LPCSTR>(QXDOM_GetElementName(e)));
  EXPECT_EQ(names, (std::vector<std::string>{"info", "_", "IPE", "ab"}));

  HQXELEM ipe = QXDOM_FindFirstChild(QXDOM_FindFirstChild(root, "IPE"), "IPE_100");
  ASSERT_NE(ipe, nullptr);
  EXPECT_EQ(std::string(QXDOM_GetString(ipe, "profName")), "IPE 100");
  NIMBdefGqs g;
  NIMBdefSqs q;
  NIMB_PRO_GetResultGqs(*i, &g);
  NIMB_PRO_GetResultSqs(*i, &q);
  EXPECT_EQ(Bytes(ipe, "Gqs"), std::string(reinterpret_cast<const char*>(&g), sizeof g));
  EXPECT_EQ(Bytes(ipe, "Sqs"), std::string(reinterpret_cast<const char*>(&q), sizeof q));
  const std::vector<NIMBdefDrawPt> pts = Outline(*i);
  const std::string drawn = Bytes(ipe, "drawingPoints");
  ASSERT_EQ(drawn.size(), pts.size() * 24);
  for (size_t k = 0; k < pts.size(); ++k) {
    NIMBdefDrawPt p;
    std::memcpy(&p.x, &drawn[k * 24], 8);
    std::memcpy(&p.y, &drawn[k * 24 + 8], 8);
    std::memcpy(&p.type, &drawn[k * 24 + 16], 4);
    EXPECT_EQ(p.x, pts[k].x);
    EXPECT_EQ(p.y, pts[k].y);
    EXPECT_EQ(p.type, pts[k].type);
  }
  const std::string radii = Bytes(ipe, "blechradien");
  ASSERT_EQ(radii.size(), 3 * 32u);
  double r[4];
  std::memcpy(r, radii.data(), 32);
  EXPECT_EQ(r[0], 0.7);
  EXPECT_EQ(r[3], 0.7);

  // "/" is dropped from the element name; both profiles of one name are there, told apart by profName order.
  HQXELEM ab = QXDOM_FindFirstChild(root, "ab");
  int same = 0;
  for (HQXELEM e = QXDOM_FindFirstChild(ab, "L_10010"); e; e = QXDOM_FindNextChild(e, "L_10010")) {
    EXPECT_EQ(std::string(QXDOM_GetString(e, "profName")), "L 100/10");
    ++same;
  }
  EXPECT_EQ(same, 2);
  HQXELEM flach = QXDOM_FindFirstChild(QXDOM_FindFirstChild(root, "_"), "Flach");
  ASSERT_NE(flach, nullptr);
  EXPECT_EQ(QXDOM_GetBinDataLength(flach, "blechradien"), 0u);
  EXPECT_EQ(QXDOM_GetBinDataLength(flach, "Sqs"), sizeof(NIMBdefSqs));
  QXDOM_CloseDoc(doc);

  EXPECT_FALSE(nimb::WriteProfileCache(dir.Win("missing.nbw").c_str(), nullptr));
}

}  // namespace
