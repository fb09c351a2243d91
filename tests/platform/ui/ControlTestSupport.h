// A fixture for one control: a parent window that writes down the notifications it gets (WM_COMMAND codes,
// WM_NOTIFY codes, scroll messages) by name, and can refuse chosen WM_NOTIFY codes; and the case table of
// a control's messages, each row naming the rule it pins.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/platform/ui/UiTestSupport.h"

namespace uitest {

constexpr int kControlId = 100;

// What the parent heard, in order, by the names the test gives the codes ("EN_UPDATE EN_CHANGE").
struct ParentLog {
  std::map<UINT, std::string> commandNames, notifyNames;
  std::set<UINT> refused;  // WM_NOTIFY codes the parent answers TRUE (refuses)
  std::function<void(NMHDR*)> answer;  // fills in what a notification asks for (LVN_GETDISPINFO)
  std::vector<std::string> heard;
  std::string Take() {
    std::string out;
    for (const std::string& s : heard) out += (out.empty() ? "" : " ") + s;
    heard.clear();
    return out;
  }
};

inline ParentLog& Log() {
  static ParentLog log;
  return log;
}

inline std::string NameOf(const std::map<UINT, std::string>& names, UINT code) {
  auto it = names.find(code);
  return it != names.end() ? it->second : std::to_string(static_cast<int>(code));
}

inline LRESULT ParentProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  ParentLog& log = Log();
  switch (msg) {
    case WM_COMMAND:
      if (lp) log.heard.push_back(NameOf(log.commandNames, HIWORD(wp)));
      return 0;
    case WM_NOTIFY: {
      NMHDR* nm = reinterpret_cast<NMHDR*>(lp);
      log.heard.push_back(NameOf(log.notifyNames, nm->code));
      if (log.answer) log.answer(nm);
      return log.refused.count(nm->code) ? TRUE : FALSE;
    }
    case WM_VSCROLL:
    case WM_HSCROLL:
      log.heard.push_back(std::string(msg == WM_VSCROLL ? "V" : "H") + ":" + std::to_string(LOWORD(wp)));
      return 0;
    case WM_CONTEXTMENU: log.heard.push_back("WM_CONTEXTMENU"); return 0;
    case WM_DRAWITEM: log.heard.push_back("WM_DRAWITEM"); return TRUE;
  }
  return DefWindowProc(h, msg, wp, lp);
}

// The pieces one after the other, made in the order written (a braced list is evaluated in order, the
// operands of + are not).
inline std::string Cat(std::initializer_list<std::string> parts) {
  std::string out;
  for (const std::string& p : parts) out += p;
  return out;
}

// A row of a control's case table: the control is made with `style`, `act` works on it and gives what the
// control answered (as text), and the parent heard `notes`.
struct ControlCase {
  const char* rule;
  DWORD style;
  std::function<std::string(HWND)> act;
  std::string result;
  std::string notes;
};

class ControlTest : public UiTest {
 protected:
  ControlTest(const char* cls, std::map<UINT, std::string> commands, std::map<UINT, std::string> notifies)
      : m_class(cls) {
    Log() = ParentLog{};
    Log().commandNames = std::move(commands);
    Log().notifyNames = std::move(notifies);
  }
  void SetUp() override {
    UiTest::SetUp();
    WNDCLASS wc{};
    wc.lpfnWndProc = ParentProc;
    wc.lpszClassName = "ControlParent";
    RegisterClass(&wc);
    m_parent = CreateWindowEx(0, "ControlParent", "parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                              nullptr, nullptr, nullptr);
  }
  HWND Make(DWORD style, int cx = 200, int cy = 120, const char* text = "") {
    HWND h = CreateWindowEx(0, m_class, text, WS_CHILD | WS_VISIBLE | style, 10, 10, cx, cy, m_parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kControlId)), nullptr, nullptr);
    Log().heard.clear();
    return h;
  }
  // Every row on a new control.
  template <size_t N>
  void Check(const ControlCase (&cases)[N]) {
    for (const ControlCase& c : cases) {
      HWND h = Make(c.style);
      ASSERT_NE(h, nullptr) << c.rule;
      Log().refused.clear();
      Log().answer = nullptr;
      EXPECT_EQ(c.act(h), c.result) << c.rule;
      EXPECT_EQ(Log().Take(), c.notes) << c.rule;
      DestroyWindow(h);
      Log().heard.clear();
    }
  }
  static std::string Num(LRESULT r) { return std::to_string(static_cast<long long>(r)); }
  HWND m_parent = nullptr;
  const char* m_class;
};

}  // namespace uitest
