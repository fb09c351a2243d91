// A document test whose dialogs run on modal scripts: the window layer reset and message boxes logged without
// being shown before each test; after it, every script has run without a failure and the settings are closed.
#pragma once

#include <gtest/gtest.h>

#include "env/RegSettings.h"
#include "platform/ui/uiplat.h"
#include "platform/win/winplat_msgbox.h"
#include "tests/document/DocumentTestSupport.h"

class DialogDocumentTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    ui::ResetForTests();
    winplat::SetMessageBoxEcho(false);
    winplat::ClearMessageBoxLog();
  }
  void TearDown() override {
    EXPECT_TRUE(ui::TakeModalFailures().empty());
    EXPECT_EQ(ui::PendingModalScripts(), 0);
    ui::ResetForTests();
    DestroyRegSettings();
    DocumentTest::TearDown();
  }
};
