// The shipped profile database through the catalogue and the profile calculator: the value table of the
// sizes at the ends of every series and at the bounds of the calculator's rules meets the published section
// tables, read from the cache document and computed by the cross-section library alike.
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "databases/StdProfile.h"
#include "platform/velt/velt.h"
#include "tests/databases/DatabasesTestSupport.h"

namespace {

namespace fs = std::filesystem;

class ShippedProfiles : public dbtest::DatabasesTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    DatabasesTest::SetUp();
    VELT_RegisterModule();
    const fs::path shipped = fs::path(NIMB_SHIPPED_DB).parent_path();
    fs::copy_file(shipped / "profil.nbw", m_temp.Host("inst/profil.nbw"));
    if (GetParam()) fs::copy_file(shipped / "profil.v2.nbb", m_temp.Host("inst/profil.v2.nbb"));
    DatabasesStartup();
  }
};

// Published section values (ArcelorMittal sales programme, sections of EN 10365:2017 dimensions; A cm², I cm⁴,
// W cm³, It cm⁴) of the first and last size of each series in those tables and of the sizes on both sides of
// each rule's bound: the channel's flange slope (8 % up to UPN 300, 5 % from UPN 320) and fy of EN 1993-1-1
// Table 3.1 (t <= 40 mm: HEM 300 has 39 mm flanges, HEM 320 40 mm). The value table's plastic values give Wpl
// = Mpl / fy and A = Npl / fy with S235 (fy = 235 N/mm²) for all of them. 0: not compared. UPN 100's values
// are printed to three digits and its area at the EN 10365 dimensions is already 0.34 % below the printed one;
// UPN 80's and UPN 400's published weak-axis values do not follow from their dimensions (more than 1 % apart
// in Wpl,z) and they are left out.
struct Published {
  const char* series;
  const char* name;
  double A, Iy, Iz, Wy, Wz, Wply, Wplz, It;
  double tolerance;
};
constexpr Published kPublished[] = {
    {"IPE", "IPE 100", 10.32, 171.0, 15.92, 34.20, 5.79, 39.41, 9.15, 1.20, 0.005},
    {"IPE", "IPE 600", 156.0, 92080, 3387, 3069, 307.9, 3512, 485.6, 165.4, 0.005},
    {"HEA", "HEA 100", 21.24, 349.2, 133.8, 72.76, 26.76, 83.01, 41.14, 5.24, 0.005},
    {"HEB", "HEB 100", 26.04, 449.5, 167.3, 89.91, 33.45, 104.2, 51.42, 9.25, 0.005},
    {"HEM", "HEM 100", 53.24, 1143, 399.2, 190.4, 75.31, 235.8, 116.3, 68.21, 0.005},
    {"HEM", "HEM 300", 303.1, 59200, 19400, 3482, 1252, 4078, 1913, 1408, 0.005},
    {"HEM", "HEM 320", 312.0, 68130, 19710, 3796, 1276, 4435, 1951, 1501, 0.005},
    {"UPN", "UPN 100", 13.5, 206, 29.3, 41.2, 8.49, 49.0, 16.2, 2.81, 0.006},
    {"UPN", "UPN 200", 32.2, 1910, 148, 191, 27.0, 228, 51.8, 11.9, 0.005},
    {"UPN", "UPN 300", 58.8, 8030, 495, 535, 67.8, 632, 130, 37.4, 0.005},
    {"UPN", "UPN 320", 75.8, 10870, 597, 679, 80.6, 826, 152, 66.7, 0.005},
};

::testing::AssertionResult Within(double actual, double expected, double relative) {
  if (std::fabs(actual - expected) <= relative * std::fabs(expected)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " is not within " << relative * 100 << " % of " << expected;
}

TEST_P(ShippedProfiles, BoundarySizesOfEverySeriesMeetThePublishedTables) {
  CStdProfile& catalogue = *g_StdProfile;
  for (const Published& p : kPublished) {
    SCOPED_TRACE(p.name);
    int series = -1, profile = -1;
    catalogue.FindProfile(p.series, p.name, series, profile);
    ASSERT_GE(profile, 0);
    CStringArray labels, symbols, units;
    std::vector<double> v;
    catalogue.GetValueTable(series, profile, labels, symbols, v, units);
    ASSERT_EQ(v.size(), 17u);
    const double fy = 235;
    const std::pair<const char*, std::pair<double, double>> checks[] = {
        {"A", {v[0], p.A}},   {"Iy", {v[1], p.Iy}},  {"Iz", {v[2], p.Iz}},
        {"Wy", {v[3], p.Wy}}, {"Wz", {v[4], p.Wz}},  {"It", {v[11], p.It}},
        {"Wpl,y", {v[12] * 1e3 / fy, p.Wply}}, {"Wpl,z", {v[13] * 1e3 / fy, p.Wplz}},
        {"Npl / fy", {v[14] * 10 / fy, p.A}},
    };
    for (const auto& [what, values] : checks) {
      if (values.second != 0) {
        EXPECT_TRUE(Within(values.first, values.second, p.tolerance)) << what;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(CacheDocumentAndLibrary, ShippedProfiles, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("FromTheCacheDocument") : std::string("Computed");
                         });

}  // namespace
