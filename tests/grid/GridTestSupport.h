// A grid in an owner window that logs the grid's notifications and answers them as told.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "grid/GridCtrl.h"

namespace gridtest {

class COwnerWnd : public CWnd {
 public:
  std::vector<int> codes;              // notification codes in order
  std::vector<std::pair<int, int>> cells;  // their row and column
  std::map<int, LRESULT> answers;      // code -> answer

  BOOL Make() {
    return CreateEx(0, AfxRegisterWndClass(0), "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                    nullptr);
  }
  int Count(int code) const {
    int n = 0;
    for (int c : codes) n += c == code;
    return n;
  }

 protected:
  BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) override {
    auto* nm = reinterpret_cast<NM_GRIDVIEW*>(lParam);
    int code = static_cast<int>(nm->hdr.code);
    codes.push_back(code);
    cells.emplace_back(nm->iRow, nm->iColumn);
    auto it = answers.find(code);
    *pResult = it == answers.end() ? 0 : it->second;
    return TRUE;
  }
};

// A grid whose Tab key moves the focus (the hook answers "not handled") and that logs its hooks.
class CTabGrid : public CGridCtrl {
 public:
  using CGridCtrl::CGridCtrl;
  std::vector<std::string> hooks;
  bool OnTabKey(int, int, bool) override { return false; }
  void OnKeyDownDone(int row, int col, UINT key) override {
    hooks.push_back("done " + std::to_string(row) + "," + std::to_string(col) + " " + std::to_string(key));
  }
  void OnCellSelecting(int row, int col) override {
    hooks.push_back("selecting " + std::to_string(row) + "," + std::to_string(col));
  }
};

class GridTest : public testing::Test {
 protected:
  void SetUp() override {
    ui::ResetForTests();
    ASSERT_TRUE(owner.Make());
  }
  void TearDown() override {
    grid.reset();
    ui::ResetForTests();
  }
  // A grid of rows x cols with one fixed row and one fixed column; texts "r<row>c<col>" in the other cells.
  template <class G = CGridCtrl>
  G* MakeGrid(int rows, int cols, int fixedRows = 1, int fixedCols = 1, bool texts = true) {
    auto* g = new G(rows, cols, fixedRows, fixedCols);
    grid.reset(g);
    EXPECT_TRUE(g->Create(CRect(0, 0, 400, 300), &owner, 100));
    for (int r = 0; texts && r < rows; ++r)
      for (int c = 0; c < cols; ++c)
        g->SetItemText(r, c, ("r" + std::to_string(r) + "c" + std::to_string(c)).c_str());
    g->SetModified(FALSE);
    g->SetFocus();
    ui::PumpMessages();
    return g;
  }
  // The client point in the middle of a cell.
  CPoint Center(int row, int col) {
    CRect r;
    EXPECT_TRUE(grid->GetCellRect(row, col, &r)) << row << "," << col;
    return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  void ClickCell(int row, int col, UINT mods = 0) {
    CPoint p = Center(row, col);
    if (mods & MK_SHIFT) ui::SetKeyDown(VK_SHIFT, true);
    if (mods & MK_CONTROL) ui::SetKeyDown(VK_CONTROL, true);
    ::SendMessage(grid->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON | mods, MAKELPARAM(p.x, p.y));
    ::SendMessage(grid->GetSafeHwnd(), WM_LBUTTONUP, mods, MAKELPARAM(p.x, p.y));
    ui::SetKeyDown(VK_SHIFT, false);
    ui::SetKeyDown(VK_CONTROL, false);
    ui::PumpMessages();
  }
  std::string Text(int row, int col) { return grid->GetItemText(row, col).GetString(); }
  std::string Clipboard() {
    std::string out;
    if (!::OpenClipboard(nullptr)) return out;
    if (HANDLE h = ::GetClipboardData(CF_TEXT)) {
      SIZE_T n = ::GlobalSize(h);
      if (const char* p = static_cast<const char*>(::GlobalLock(h))) {
        out.assign(p, n);
        ::GlobalUnlock(h);
      }
    }
    ::CloseClipboard();
    return out;
  }
  void SetClipboard(const std::string& bytes) {
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size() + 1);
    char* p = static_cast<char*>(::GlobalLock(h));
    memcpy(p, bytes.c_str(), bytes.size() + 1);
    ::GlobalUnlock(h);
    ::SetClipboardData(CF_TEXT, h);
    ::CloseClipboard();
  }

  COwnerWnd owner;
  std::unique_ptr<CGridCtrl> grid;
};

}  // namespace gridtest
