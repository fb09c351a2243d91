#include <gtest/gtest.h>

#include <string>

#include "platform/vanq/vanq.h"

TEST(Vanq, ReturnsTheSourceTextUnchanged) {
  const char* texts[] = {"Lastübernahme: Auflagerung %s wurde nicht in Pos. %s gefunden", "", "\x80\x9F\xFF"};
  for (const char* t : texts)
    EXPECT_EQ(std::string(static_cast<LPCSTR>(VANQ_Translate("Orvan Eingabe", "tragon_i_common", "LUDlg", t))), t);
  EXPECT_EQ(std::string(static_cast<LPCSTR>(VANQ_Translate("Orvan Eingabe", "mate", "ZornEdit", nullptr))), "");
  VANQ_HWNDTranslate(nullptr, "Orvan Eingabe", "tragon_i_common", "PlauCtrlV2");  // no tables: nothing to do
}
