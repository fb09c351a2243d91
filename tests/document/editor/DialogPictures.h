// A dialog rendered into the test artifacts and checked for what it must show: its texts, and every child
// control inside the client area.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/uiplat.h"
#include "platform/win/winplat.h"

namespace dialogtest {

// The window and its descendants, depth first.
inline void ForEachDescendant(HWND window, const std::function<void(HWND)>& visit) {
  for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    visit(child);
    ForEachDescendant(child, visit);
  }
}

// Every entry of every visible combo box in the window shows whole when it is chosen: drawn within the box,
// left of its drop button (as wide as the window layer draws it). The boxes keep their choice and text.
inline void ExpectComboEntriesWhole(HWND top, const std::string& name) {
  constexpr int kDropButton = 18;
  RECT origin;
  ::GetWindowRect(top, &origin);
  ForEachDescendant(top, [&](HWND box) {
    char cls[32] = {0};
    ::GetClassName(box, cls, sizeof cls);
    if (std::string(cls) != "ComboBox" || !::IsWindowVisible(box)) return;
    RECT field;
    ::GetWindowRect(box, &field);
    ::OffsetRect(&field, -origin.left, -origin.top);
    const LRESULT chosen = ::SendMessage(box, CB_GETCURSEL, 0, 0);
    char shown[256] = {0};
    ::GetWindowText(box, shown, sizeof shown);
    const int count = static_cast<int>(::SendMessage(box, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      char entry[256] = {0};
      ::SendMessage(box, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(entry));
      ::SendMessage(box, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
      const ui::Rendering r = ui::RenderWindow(top);
      const ui::Primitive* text = nullptr;
      for (const ui::Primitive& p : r.primitives)
        if (p.kind == ui::Primitive::Text && p.text == entry && (p.window == box || ::GetParent(p.window) == box))
          text = &p;
      if (!text) {
        ADD_FAILURE() << name << ": box " << ::GetDlgCtrlID(box) << " does not show '" << entry << "'";
        continue;
      }
      EXPECT_GE(text->bounds.left, field.left) << name << ": box " << ::GetDlgCtrlID(box) << ", '" << entry << "'";
      EXPECT_LE(text->bounds.right, field.right - kDropButton)
          << name << ": box " << ::GetDlgCtrlID(box) << " cuts '" << entry << "' off";
    }
    ::SendMessage(box, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
    ::SetWindowText(box, shown);
  });
}

// Saves the picture as <name>.png in the artifacts folder and returns it; each text must be drawn, each direct
// child control must lie within the dialog's client area and each entry of its combo boxes must show whole.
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
  ExpectComboEntriesWhole(dialog, name);
  return r;
}

}  // namespace dialogtest
