// The graph window classes in a dialog: a click selects (event 3), dragging a movable object moves it (event 2),
// the context menu with submenus and separators sends the chosen command (event 7), the window paints its
// model, owns it until it is destroyed, and a wrapper used after that fails clearly.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/mfc/AfxWin.h"
#include "platform/plotvane/CPlotvane2D.h"
#include "platform/plotvane/Model2D.h"
#include "platform/plotvane/Model3D.h"
#include "platform/plotvane/PlotWindow.h"
#include "platform/plotvane/Plotvane.h"
#include "platform/plotvane/Render2D.h"
#include "platform/ui/uiplat.h"

namespace {

// Control ids of the two graphs; they must match the ids in the dialog template below, and the
// dialog procedure compares each notification's idFrom with them to decide what to record.
constexpr int kGraph = 11522, kGraph3D = 11523;

// Resource script that SetUp parses and registers: dialog 700 is what CreateDialogParam loads
// through MAKEINTRESOURCE(700), and its two controls use the "Plotvane2D" and "Plotvane3D"
// classes, so SetUp registers those classes before it creates the dialog.
const char* kDialog = R"(
700 DIALOGEX 0, 0, 320, 200
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Tabelle"
FONT 8, "MS Sans Serif"
BEGIN
    CONTROL         "",11522,"Plotvane2D",WS_BORDER,7,7,200,100
    CONTROL         "",11523,"Plotvane3D",WS_BORDER,7,110,100,80
END
)";

// Every notification from either graph, in the order it arrived. It is global because the dialog
// procedure is a plain callback with no test object; SetUp and each case clear it before they act.
std::vector<plotvane::NMPLOTVANE> g_events;

// Records WM_NOTIFY messages from the two graph controls only. It reads the same lParam first as
// an NMHDR to check the sender, then copies it whole as an NMPLOTVANE, whose hdr member holds that
// header. Notifications from any other control are acknowledged but not recorded.
INT_PTR CALLBACK GraphDlgProc(HWND, UINT msg, WPARAM, LPARAM lp) {
  if (msg == WM_INITDIALOG) return TRUE;
  if (msg == WM_NOTIFY) {
    const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lp);
    if (hdr->idFrom == kGraph || hdr->idFrom == kGraph3D) g_events.push_back(*reinterpret_cast<const plotvane::NMPLOTVANE*>(lp));
    return TRUE;
  }
  return FALSE;
}

class GraphWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    // Resets the ui platform first so windows, key state and queued menu choices from an earlier
    // test cannot leak into this one; TearDown resets it again.
    ui::ResetForTests();
    g_events.clear();
    plotvane::RegisterWindowClasses();
    plotvane::RegisterWindowClasses();  // twice does no harm
    ui::ResourceSet set;
    std::string error;
    ASSERT_TRUE(ui::ParseResourceScript(kDialog, set, error)) << error;
    ui::RegisterDialogTemplate(set.dialogs.front());
    // Creates the dialog without a parent; a null result means the template or a control class was
    // not found.
    dialog_ = CreateDialogParam(nullptr, MAKEINTRESOURCE(700), nullptr, GraphDlgProc, 0);
    ASSERT_NE(dialog_, nullptr);
    ShowWindow(dialog_, SW_SHOW);
    graph_ = GetDlgItem(dialog_, kGraph);
    // ModelOf2D must find a model on the 2D control before the test keeps the pointer; the model
    // stays owned by the window.
    ASSERT_NE(plotvane::ModelOf2D(graph_), nullptr);
    model_ = plotvane::ModelOf2D(graph_);
    // Object 5 (movable): a level line; object 7 (fixed): an upright line; object 0 the frame.
    model_->SetWorld(0, 0, 10, 10);
    model_->SetTextBackground(5, 3);
    model_->SetPen(0x0000FF, 0, 3, TRUE);
    model_->DrawLine(2, 5, 6, 5);
    model_->SetTextBackground(7, 0);
    model_->DrawLine(8, 1, 8, 9);
    // Each DrawLine above is preceded by its own SetTextBackground call, so the order of these
    // calls matters; the last call sets 0 again.
    model_->SetTextBackground(0, 0);
  }
  void TearDown() override { ui::ResetForTests(); }
  // Converts a world point to client pixels with the mapping the window derives from its current
  // client size, rounding to the nearest pixel. That rounding can shift a point by up to half a
  // pixel, which is why the checks on reported world positions allow 1 / Scale().
  POINT At(double wx, double wy) const {
    RECT r;
    GetClientRect(graph_, &r);
    const plotvane::PointD p = plotvane::MappingOf(*model_, r.right, r.bottom).ToDevice(wx, wy);
    return {static_cast<LONG>(std::lround(p.x)), static_cast<LONG>(std::lround(p.y))};
  }
  // Pixels per world unit for the current client size; dividing a pixel offset by it gives the
  // matching world distance.
  double Scale() const {
    RECT r;
    GetClientRect(graph_, &r);
    return plotvane::MappingOf(*model_, r.right, r.bottom).scale;
  }
  // Posts button down, a move to the midpoint, a move to the end and button up, then pumps once,
  // so the window handles all four in order. The final move carries MK_LBUTTON while the button-up
  // carries no button flag.
  void Drag(POINT from, POINT to) {
    PostMessage(graph_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    PostMessage(graph_, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM((from.x + to.x) / 2, (from.y + to.y) / 2));
    PostMessage(graph_, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
    PostMessage(graph_, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
    ui::PumpMessages();
  }
  HWND dialog_ = nullptr, graph_ = nullptr;
  plotvane::Model2D* model_ = nullptr;
};

TEST_F(GraphWindowTest, ClickSelectsTheObjectUnderThePoint) {
  struct Case {
    const char* rule;
    double wx, wy;
    bool shift;
    int32_t object;
    BOOL hit, shiftFlag;
  } cases[] = {
      {"on the movable line: its object", 4, 5, false, 5, TRUE, FALSE},
      {"on the fixed line: its object", 8, 3, false, 7, TRUE, FALSE},
      {"on nothing: -1, not hit", 4, 8, false, -1, FALSE, FALSE},
      {"with Shift held: the second flag", 4, 5, true, 5, TRUE, TRUE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    g_events.clear();
    // Shift is set before the click and released right after it, so a case with Shift cannot leave
    // it held for the next case.
    ui::SetKeyDown(VK_SHIFT, c.shift);
    const POINT p = At(c.wx, c.wy);
    ui::Click(graph_, p.x, p.y);
    ui::SetKeyDown(VK_SHIFT, false);
    ASSERT_EQ(g_events.size(), 1u);
    const plotvane::NMPLOTVANE& e = g_events[0];
    EXPECT_EQ(e.hdr.code, plotvane::kEventSelect);
    EXPECT_EQ(e.hdr.hwndFrom, graph_);
    EXPECT_EQ(e.objectId, c.object);
    // The reported world position may differ from the requested one by at most one pixel expressed
    // in world units.
    EXPECT_NEAR(e.x, c.wx, 1 / Scale());
    EXPECT_NEAR(e.y, c.wy, 1 / Scale());
    // b1 tells whether an object was hit and b2 whether Shift was held, as the four cases show.
    EXPECT_EQ(e.b1, c.hit);
    EXPECT_EQ(e.b2, c.shiftFlag);
  }
}

TEST_F(GraphWindowTest, DraggingAMovableObjectMovesItAndReportsTheMove) {
  // The target is 30 pixels right and 12 pixels up on screen, since device y grows downwards.
  const POINT from = At(4, 5), to{from.x + 30, from.y - 12};
  Drag(from, to);
  ASSERT_EQ(g_events.size(), 2u);
  EXPECT_EQ(g_events[0].hdr.code, plotvane::kEventSelect);
  EXPECT_EQ(g_events[1].hdr.code, plotvane::kEventDrag);
  EXPECT_EQ(g_events[1].objectId, 5);
  const double s = Scale();
  // World offset is pixel offset divided by scale: with a scale of 15, 30 pixels become 2 world
  // units.
  EXPECT_NEAR(g_events[1].dx, 30 / s, 1e-9);
  EXPECT_NEAR(g_events[1].dy, 12 / s, 1e-9);  // world y points up
  // Elements()[0] is the first line drawn in SetUp, from (2, 5) to (6, 5); its first two values,
  // the start point, must move by the same world offset the drag reported.
  const std::vector<double>& moved = model_->Elements()[0].v;
  EXPECT_NEAR(moved[0], 2 + 30 / s, 1e-9);
  EXPECT_NEAR(moved[1], 5 + 12 / s, 1e-9);

  struct Case {
    const char* rule;
    POINT from, to;
  } still[] = {
      {"a fixed object does not move", At(8, 3), {At(8, 3).x + 30, At(8, 3).y}},
      {"a move below the threshold is a click", At(8, 3), {At(8, 3).x + 1, At(8, 3).y + 1}},
      {"a drag on nothing moves nothing", At(4, 8), {At(4, 8).x + 30, At(4, 8).y}},
  };
  for (const Case& c : still) {
    SCOPED_TRACE(c.rule);
    g_events.clear();
    // A copy of every element before the drag, so each element's values can be compared
    // afterwards.
    const std::vector<plotvane::Element2D> before = model_->Elements();
    Drag(c.from, c.to);
    ASSERT_EQ(g_events.size(), 1u);
    EXPECT_EQ(g_events[0].hdr.code, plotvane::kEventSelect);
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(model_->Elements()[i].v, before[i].v);
  }
}

TEST_F(GraphWindowTest, ContextMenuSendsTheChosenCommand) {
  // From the checks below, the third argument enables the item and the fourth checks it, and a
  // backslash in the text makes a submenu named by the part before it.
  model_->AddMenuItem("Spalte löschen", 1001, TRUE, FALSE);
  model_->AddMenuItem("Ansicht\\Zoom", 5, TRUE, TRUE);
  model_->AddMenuItem("Ansicht\\Alles", 6, TRUE, FALSE);
  model_->AddMenuItem("", plotvane::kMenuSeparator, TRUE, FALSE);
  model_->AddMenuItem("Aus", 9, FALSE, FALSE);
  const POINT p = At(4, 8);
  // Queues the command the next tracked menu returns; RightClick then opens the menu and takes
  // that choice.
  ui::PushMenuChoice(1001);
  ui::RightClick(graph_, p.x, p.y);
  ASSERT_EQ(g_events.size(), 1u);
  EXPECT_EQ(g_events[0].hdr.code, plotvane::kEventMenuCommand);
  EXPECT_EQ(g_events[0].command, 1001);

  const std::vector<ui::MenuItemView> menu = ui::LastTrackedMenu();
  // Four top-level entries: the two "Ansicht" items share one popup with two children.
  ASSERT_EQ(menu.size(), 4u);
  EXPECT_EQ(menu[0].text, "Spalte löschen");
  EXPECT_EQ(menu[1].text, "Ansicht");
  EXPECT_TRUE(menu[1].flags & MF_POPUP);
  ASSERT_EQ(menu[1].children.size(), 2u);
  EXPECT_EQ(menu[1].children[0].text, "Zoom");
  EXPECT_TRUE(menu[1].children[0].flags & MF_CHECKED);
  EXPECT_EQ(menu[1].children[1].id, 6u);
  EXPECT_TRUE(menu[2].flags & MF_SEPARATOR);
  EXPECT_TRUE(menu[3].flags & MF_GRAYED);

  g_events.clear();
  ui::PushMenuChoiceByPath("Ansicht\\Alles");
  ui::RightClick(graph_, p.x, p.y);
  ASSERT_EQ(g_events.size(), 1u);
  EXPECT_EQ(g_events[0].command, 6);

  g_events.clear();
  // No choice is queued, so the menu closes without a command and no notification is sent.
  ui::RightClick(graph_, p.x, p.y);  // nothing chosen
  EXPECT_TRUE(g_events.empty());

  HWND graph3D = GetDlgItem(dialog_, kGraph3D);
  plotvane::ModelOf3D(graph3D)->AddMenuItem("Drehen", 77, TRUE, FALSE);
  ui::PushMenuChoice(77);
  ui::RightClick(graph3D, 10, 10);
  ASSERT_EQ(g_events.size(), 1u);
  EXPECT_EQ(g_events[0].command, 77);
  // The 3D graph sends its command through the same notification; idFrom tells the two graphs
  // apart.
  EXPECT_EQ(g_events[0].hdr.idFrom, static_cast<UINT_PTR>(kGraph3D));
}

TEST_F(GraphWindowTest, WindowsPaintTheirModels) {
  HWND graph3D = GetDlgItem(dialog_, kGraph3D);
  plotvane::Model3D* m3 = plotvane::ModelOf3D(graph3D);
  ASSERT_NE(m3, nullptr);
  m3->SetStyle(0x00C000, FALSE, "", 0, 0);
  const float square[] = {0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1};
  m3->SetView(FALSE, TRUE, FALSE);
  m3->DrawPolygon(4, square, TRUE);
  // Invalidating both graphs makes RenderWindow paint them rather than reuse stale content.
  InvalidateRect(graph_, nullptr, FALSE);
  InvalidateRect(graph3D, nullptr, FALSE);
  const ui::Rendering r = ui::RenderWindow(dialog_);
  // The PNG is written for inspection; the pixel checks below do not read it.
  std::filesystem::create_directories(PLOTVANE_ARTIFACT_DIR);
  EXPECT_TRUE(ui::SavePng(r, std::string(PLOTVANE_ARTIFACT_DIR) + "/graph_dialog.png"));
  // The rendering covers the dialog's whole window, caption and frame included.
  RECT frame;
  GetWindowRect(dialog_, &frame);
  // Maps a client point of a child window to a pixel in the rendering: first to screen
  // coordinates, then relative to the dialog's window rectangle, because the rendering starts at
  // the frame, not at the client area.
  auto inPicture = [&](HWND h, POINT p) {
    ClientToScreen(h, &p);
    return POINT{p.x - frame.left, p.y - frame.top};
  };
  const POINT line = inPicture(graph_, At(4, 5));
  RECT client3D;
  GetClientRect(graph3D, &client3D);
  const POINT middle3D = inPicture(graph3D, {client3D.right / 2, client3D.bottom / 2});
  // Looks for the colour in the 7 x 7 pixels around a point, so a line that lands a pixel or two
  // off the rounded point still counts.
  auto near = [&](POINT p, COLORREF colour) {
    for (int dy = -3; dy <= 3; ++dy)
      for (int dx = -3; dx <= 3; ++dx)
        if (r.PixelAt(p.x + dx, p.y + dy) == colour) return true;
    return false;
  };
  EXPECT_TRUE(near(line, 0x0000FF));
  EXPECT_TRUE(near(middle3D, 0x00C000));
  // Thirty pixels above the line there must be none of the line's colour, so the colour found
  // above really comes from the line.
  EXPECT_FALSE(near(POINT{line.x, line.y - 30}, 0x0000FF));
}

TEST_F(GraphWindowTest, TheWindowOwnsItsModelUntilItIsDestroyed) {
  HWND graph3D = GetDlgItem(dialog_, kGraph3D);
  // ModelOf2D and ModelOf3D give null for a window of the other graph class, a window that is no
  // graph, and a null handle.
  EXPECT_EQ(plotvane::ModelOf3D(graph_), nullptr);
  EXPECT_EQ(plotvane::ModelOf2D(graph3D), nullptr);
  EXPECT_EQ(plotvane::ModelOf2D(dialog_), nullptr);
  EXPECT_EQ(plotvane::ModelOf2D(nullptr), nullptr);

  CPlotvane2D wrapper;
  // The wrapper attaches to the existing 2D control; its DrawLine works while the window lives.
  ASSERT_TRUE(wrapper.SubclassDlgItem(kGraph, CWnd::FromHandle(dialog_)));
  wrapper.DrawLine(0, 0, 1, 1);
  // Destroying the dialog destroys its child graph, and with it the model, which ModelOf2D then no
  // longer finds.
  DestroyWindow(dialog_);
  EXPECT_EQ(plotvane::ModelOf2D(graph_), nullptr);
  // Any later call through the wrapper must throw plotvane::Error with WindowGone rather than
  // reach the destroyed model.
  try {
    wrapper.DrawLine(0, 0, 1, 1);
    ADD_FAILURE() << "a graph whose window is gone must refuse";
  } catch (const plotvane::Error& e) {
    EXPECT_EQ(e.code(), plotvane::ErrorCode::WindowGone);
  }
}

}  // namespace
