// Helpers the built-in controls share: the parent's colours, bounded text copies, and the item list that
// list boxes and combo boxes keep (the combo box messages map onto the list box ones).
#pragma once

#include <string>
#include <vector>

#include "platform/ui/detail/gdi.h"

namespace ui::detail {

// Asks the parent for the control's colours (WM_CTLCOLOR...) and gives the text colour it set; the brush to
// fill with goes to `brush` (the default one when the parent gives none).
COLORREF CtlColor(HWND h, HDC dc, UINT msg, HBRUSH* brush);
// Copies a text into a caller's buffer of `cap` bytes, cut to fit and terminated.
void CopyText(const std::string& s, LPSTR buf, int cap);
// The client area of a control, painted between BeginPaint and EndPaint by `paint`.
template <class F>
LRESULT PaintWith(HWND h, F paint) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  paint(dc);
  EndPaint(h, &ps);
  return 0;
}
// A control created with a border in a dialog gets the sunken client edge in its place.
void BorderToClientEdge(Window* w);

// ---- The item list of list boxes and combo boxes ----

struct ListItem {
  std::string text;
  LPARAM data = 0;
  bool selected = false;
};

struct ListData : ControlData {
  std::vector<ListItem> items;
  int cur = -1;
  int top = 0;
  int itemHeight = 0;
};

// The first item from `start` on (wrapping; all from the first when start < 0) whose text begins with, or
// with `exact` equals, `s` ignoring case; LB_ERR when none.
int ListFind(const std::vector<ListItem>& items, int start, const char* s, bool exact);
// The list messages (LB_ADDSTRING ... LB_SETITEMHEIGHT) on the item list.
LRESULT ListMessage(HWND h, ListData* d, UINT msg, WPARAM wp, LPARAM lp, bool sorted, bool multi);
int ListItemHeight(HWND h, ListData* d);
// Paints the items from the top one down into `c`; with `focus` the current one gets the focus frame.
void PaintList(HWND h, HDC dc, ListData* d, RECT c, bool focus);

}  // namespace ui::detail
