// Without the calculator's name registered the value table stays empty; nothing else fails.
#include "databases/DatabasesStartup.h"
#include "databases/StdProfile.h"
#include "tests/databases/DatabasesTestSupport.h"

namespace {

class Unregistered : public dbtest::DatabasesTest {};

TEST_F(Unregistered, ValueTableStaysEmptyWhenTheCalculatorIsMissing) {
  ASSERT_TRUE(dbtest::MakeProfileDb(Inst("profil.nbw"), {dbtest::Ipe200("\\IPE\\IPE 200")}));
  DatabasesStartup();
  HQXDOC doc = QXDOM_CreateDoc("velt.qxx");
  EXPECT_EQ(CallVelt(doc), 0);
  QXDOM_CloseDoc(doc);
  CStringArray labels, symbols, units;
  std::vector<double> values;
  g_StdProfile->GetValueTable(0, 0, labels, symbols, values, units);
  EXPECT_TRUE(values.empty());
  EXPECT_EQ(labels.GetSize(), 0);
  NIMBdefGqs gqs{};
  g_StdProfile->GetProfileData(0, 0, &gqs, nullptr, nullptr);
  EXPECT_GT(gqs.A, 0);
}

}  // namespace
