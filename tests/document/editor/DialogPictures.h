// A dialog rendered into the test artifacts and checked for what it must show: its texts, and every child
// control inside the client area.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/uiplat.h"
#include "platform/win/winplat.h"

namespace dialogtest {

// Saves the picture as <name>.png in the artifacts folder and returns it; each text must be drawn and each direct child control must
// lie within the dialog's client area.
inline ui::Rendering CheckDialogPicture(const std::string& artifacts, HWND dialog, const std::string& name,
                                        const std::vector<std::string>& texts) {
  ui::Rendering r = ui::RenderWindow(dialog);
  EXPECT_TRUE(ui::SavePng(r, artifacts + "/" + name + ".png"));
  for (const std::string& t : texts) EXPECT_NE(nullptr, r.FindText(t)) << name << ": " << t;
  RECT client;
  ::GetClientRect(dialog, &client);
  for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    RECT rc;
    ::GetWindowRect(child, &rc);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rc), 2);
    EXPECT_TRUE(rc.left >= client.left && rc.top >= client.top && rc.right <= client.right &&
                rc.bottom <= client.bottom)
        << name << ": control " << ::GetDlgCtrlID(child) << " outside the client area";
  }
  return r;
}

}  // namespace dialogtest
