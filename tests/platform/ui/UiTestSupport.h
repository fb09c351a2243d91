// A fixture that leaves the window layer empty after every test, and small helpers.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/uiplat.h"

class UiTest : public testing::Test {
 protected:
  void SetUp() override { ui::ResetForTests(); }
  void TearDown() override {
    EXPECT_TRUE(ui::TakeModalFailures().empty());
    ui::ResetForTests();
  }
  static ui::DialogTemplate Parse(const std::string& rc) {
    ui::ResourceSet set;
    std::string err;
    EXPECT_TRUE(ui::ParseResourceScript(rc, set, err)) << err;
    return set.dialogs.empty() ? ui::DialogTemplate{} : set.dialogs.front();
  }
  static std::string Text(HWND h) {
    char buf[512];
    GetWindowText(h, buf, sizeof(buf));
    return buf;
  }
};
