// The 2D graph model: elements with the pen, object and text background in force, re-pen by object, the world
// window, hit test and move, the context menu, the call log, text widths and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/plotvane/Model2D.h"
#include "platform/plotvane/TextMetrics.h"

namespace {

using plotvane::Element2D;
using plotvane::ErrorCode;
using plotvane::Model2D;
using plotvane::Pen;
using Kind = Element2D::Kind;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

std::vector<std::string> CallTexts(const Model2D& m) {
  std::vector<std::string> out;
  for (const plotvane::Call& c : m.Calls()) out.push_back(c.ToString());
  return out;
}

std::array<double, 4> World(const Model2D& m) {
  std::array<double, 4> w{};
  m.GetEffectiveWorld(w[0], w[1], w[2], w[3]);
  return w;
}

TEST(Model2D, ElementsCarryThePenObjectAndTextBackgroundInForce) {
  Model2D m;
  m.DrawLine(0, 0, 1, 1);
  m.SetPen(0xC04040, 4, 0, FALSE);
  m.SetTextBackground(5, 3);
  m.DrawRectangle(0, 0, 2, 1);
  m.SetTextBackground(0xFFFFFF, 2);
  m.DrawText(1, 2, 90, 0.5, "Wand");
  m.SetTextBackground(7, 3);
  m.DrawText(1, 2, 0, 0.5, nullptr);
  m.SetTextBackground(0, 0);
  m.DrawTitle("Titel", 2, 16);

  struct Row {
    const char* rule;
    Kind kind;
    std::vector<double> v;
    Pen pen;
    int32_t object, mode, background;
    std::string text;
  };
  const Pen blue{0xC04040, 4, 0, FALSE};
  const Row rows[] = {
      {"defaults: black pen, object 0, no background", Kind::Line, {0, 0, 1, 1}, Pen{}, 0, 0, -1, ""},
      {"SetPen applies to later elements; id 21 begins object 5 mode 3", Kind::Rectangle, {0, 0, 2, 1}, blue, 5, 3,
       -1, ""},
      {"mode 2: the first argument is object id and text background", Kind::Text, {1, 2, 90, 0.5}, blue, 0xFFFFFF,
       2, 0xFFFFFF, "Wand"},
      {"mode 3 leaves the background in force; a null text is empty", Kind::Text, {1, 2, 0, 0.5}, blue, 7, 3,
       0xFFFFFF, ""},
      {"mode 0 turns the background off; titles keep position and size", Kind::Title, {}, blue, 0, 0, -1, "Titel"},
  };
  ASSERT_EQ(m.Elements().size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    const Element2D& e = m.Elements()[i];
    const Row& r = rows[i];
    EXPECT_EQ(e.kind, r.kind) << r.rule;
    EXPECT_EQ(e.v, r.v) << r.rule;
    EXPECT_EQ(e.pen, r.pen) << r.rule;
    EXPECT_EQ(e.objectId, r.object) << r.rule;
    EXPECT_EQ(e.objectMode, r.mode) << r.rule;
    EXPECT_EQ(e.textBackground, r.background) << r.rule;
    EXPECT_EQ(e.text, r.text) << r.rule;
  }
  EXPECT_EQ(m.Elements()[4].s1, 2);
  EXPECT_EQ(m.Elements()[4].s2, 16);
}

TEST(Model2D, SetElementPenRepensEveryElementOfThatObjectOnly) {
  Model2D m;
  m.SetTextBackground(4, 0);
  m.DrawLine(0, 0, 1, 0);
  m.SetTextBackground(5, 3);
  m.SetPen(0x0000FF, 2, 3, FALSE);
  m.DrawLine(1, 0, 1, 1);
  m.DrawArc(0, 0, 1, 0, 1, 0);
  m.SetTextBackground(4, 0);
  m.DrawLine(0, 1, 1, 1);
  m.SetElementPen(4, 0x404040, 1, 1);
  const Pen highlighted{0x404040, 1, 1, TRUE};
  const Pen red{0x0000FF, 2, 3, FALSE};
  EXPECT_EQ(m.Elements()[0].pen, highlighted);  // object 4 before object 5 began
  EXPECT_EQ(m.Elements()[1].pen, red);
  EXPECT_EQ(m.Elements()[2].pen, red);
  EXPECT_EQ(m.Elements()[3].pen, (Pen{0x404040, 1, 1, FALSE}));  // the flag stays the element's own
  EXPECT_EQ(m.CurrentPen(), red);                                // the pen in force is untouched
}

TEST(Model2D, ColoursKeepAllThirtyTwoBits) {
  Model2D m;
  m.EnableCallLog(true);
  const int32_t colour = static_cast<int32_t>(0xFEFFFFFFu);
  m.SetPen(colour, 0, 3, TRUE);
  m.DrawLine(0, 0, 1, 1);
  m.SetTextBackground(colour, 2);
  m.DrawText(0, 0, 0, 1, "x");
  EXPECT_EQ(static_cast<uint32_t>(m.Elements()[0].pen.colour), 0xFEFFFFFFu);
  EXPECT_EQ(static_cast<uint32_t>(m.Elements()[1].textBackground), 0xFEFFFFFFu);
  EXPECT_EQ(m.Calls()[0].ToString(), "SetPen(-16777217,0,3,1)");
}

TEST(Model2D, WorldWindowAutomaticOrSet) {
  struct Row {
    const char* rule;
    std::function<void(Model2D&)> draw;
    std::array<double, 4> world;
  };
  const Row rows[] = {
      {"automatic without elements: zeros", [](Model2D&) {}, {0, 0, 0, 0}},
      {"automatic: the extents of the elements",
       [](Model2D& m) {
         m.DrawLine(1, 2, 3, -5);
         m.DrawPoint(-1, 0, 2);  // a disc of that diameter
       },
       {-2, -5, 3, 2}},
      {"titles are not geometry", [](Model2D& m) { m.DrawTitle("Ansicht", 1, 20); }, {0, 0, 0, 0}},
      {"an arc from start back to start is a full circle", [](Model2D& m) { m.DrawArc(1, 1, 3, 1, 3, 1); },
       {-1, -1, 3, 3}},
      {"polygon points count",
       [](Model2D& m) {
         const double xs[] = {0, 4, 2}, ys[] = {0, 0, 6};
         m.DrawPolygon(3, xs, ys);
       },
       {0, 0, 4, 6}},
      {"line-load ordinates stand on the side the load comes from",
       [](Model2D& m) { m.DrawLineLoad(0, 0, 4, 0, 0, -0.5, 1, 2, "", ""); }, {0, 0, 4, 2}},
      {"a point load's tail lies o from its point against the direction",
       [](Model2D& m) { m.DrawPointLoad(1, 1, -0.5, 0, 2, ""); }, {1, 1, 3, 1}},
      {"a force arrow with anchor 0 ends at its point",
       [](Model2D& m) { m.DrawForceArrow(1, 1, 2, 0, -1, 0, 0, FALSE); }, {-1, 1, 1, 1}},
      {"anchor -1 starts at its point", [](Model2D& m) { m.DrawForceArrow(1, 1, 2, 0, -1, -1, 0, FALSE); },
       {1, 1, 3, 1}},
      {"anchor 1 centres it", [](Model2D& m) { m.DrawForceArrow(1, 1, 2, 0, -1, 1, 0, FALSE); }, {0, 1, 2, 1}},
      {"SetWorld fixes the window",
       [](Model2D& m) {
         m.DrawLine(0, 0, 1, 1);
         m.SetWorld(-10, -5, 10, 5);
       },
       {-10, -5, 10, 5}},
      {"SetWorld with zeros is automatic again",
       [](Model2D& m) {
         m.SetWorld(-10, -5, 10, 5);
         m.DrawLine(0, 0, 1, 1);
         m.SetWorld(0, 0, 0, 0);
       },
       {0, 0, 1, 1}},
      {"ZoomToFit makes it automatic",
       [](Model2D& m) {
         m.SetWorld(-10, -5, 10, 5);
         m.DrawLine(0, 0, 1, 1);
         m.ZoomToFit();
       },
       {0, 0, 1, 1}},
  };
  for (const Row& r : rows) {
    Model2D m;
    r.draw(m);
    EXPECT_EQ(World(m), r.world) << r.rule;
    std::array<double, 4> got{};
    m.GetWorld(&got[0], &got[1], &got[2], &got[3]);
    EXPECT_EQ(got, r.world) << r.rule;
  }
}

TEST(Model2D, TextExtentsFollowTheTextBox) {
  Model2D m;
  m.DrawText(0, 0, 90, 2, "ab");  // upright: the box runs up by the width and left by the height
  const double w = plotvane::TextWidth(2, "ab");
  const std::array<double, 4> world = World(m);
  EXPECT_NEAR(world[0], -2, 1e-12);
  EXPECT_NEAR(world[1], 0, 1e-12);
  EXPECT_NEAR(world[2], 0, 1e-12);
  EXPECT_NEAR(world[3], w, 1e-12);
}

TEST(Model2D, ClearRemovesElementsTitlesAndMenuButKeepsPenAndWorld) {
  Model2D m;
  m.SetPen(0xFF, 1, 2, TRUE);
  m.SetWorld(0, 0, 5, 5);
  m.SetTextBackground(9, 2);
  m.DrawLine(0, 0, 1, 1);
  m.DrawTitle("T", 0, 10);
  m.AddMenuItem("Spalte löschen", 1001, TRUE, FALSE);
  m.Clear();
  EXPECT_TRUE(m.Elements().empty());
  EXPECT_TRUE(m.MenuItems().empty());
  EXPECT_EQ(m.CurrentPen(), (Pen{0xFF, 1, 2, TRUE}));
  EXPECT_EQ(World(m), (std::array<double, 4>{0, 0, 5, 5}));
  EXPECT_EQ(m.CurrentObject(), 0);  // objects belong to the drawing
  EXPECT_EQ(m.TextBackground(), -1);
}

TEST(Model2D, ATitleReplacesTheTitleAtItsPositionOnly) {
  Model2D m;
  m.DrawTitle("Bitte warten", 5, 15);
  m.DrawTitle("Ansicht", 1, 12);
  m.DrawTitle(" ", 5, 15);
  ASSERT_EQ(m.Elements().size(), 2u);
  EXPECT_EQ(m.Elements()[0].text, "Ansicht");
  EXPECT_EQ(m.Elements()[1].text, " ");
  EXPECT_EQ(m.Elements()[1].s1, 5);
}

// The table dialog's drawing: a column rectangle (object 1, mode 0), an inner border (object 3, mode 3) drawn
// on top of it, a dimension line of object 0 below.
Model2D TableScene() {
  Model2D m;
  m.SetTextBackground(1, 0);
  m.DrawRectangle(0, 0, 4, 1);
  m.SetTextBackground(3, 3);
  m.DrawLine(4, 0, 4, -0.5);
  m.DrawLine(3.9, -0.4, 4.1, -0.4);
  m.SetTextBackground(0, 0);
  m.DrawDimension(0, -2, 4, -2, 0, -1, 0.1, 0.05, "", 2, FALSE, 0);
  m.DrawTitle("Tabelle", 1, 12);
  return m;
}

TEST(Model2D, HitTestFindsTheTopmostObjectNearAPoint) {
  const Model2D m = TableScene();
  struct Row {
    const char* rule;
    double x, y;
    int id;
  };
  const Row rows[] = {
      {"inside a rectangle", 2, 0.5, 1},
      {"on the rectangle's edge within the tolerance", 2, 1.04, 1},
      {"the later element wins where both are near", 4, 0.02, 3},
      {"on a line", 4, -0.3, 3},
      {"elements of object 0 report 0", 1, -2, 0},
      {"nothing near", 8, 8, -1},
      {"just beyond the tolerance", 2, 1.06, -1},
  };
  for (const Row& r : rows) EXPECT_EQ(m.HitTest(r.x, r.y, 0.05), r.id) << r.rule;
  EXPECT_EQ(m.HitTest(kNaN, 0, 0.05), -1);
}

TEST(Model2D, MoveObjectMovesMovableObjectsOnly) {
  Model2D m = TableScene();
  m.MoveObject(3, 0.5, 0);
  EXPECT_EQ(m.Elements()[1].v, (std::vector<double>{4.5, 0, 4.5, -0.5}));
  EXPECT_EQ(m.Elements()[2].v, (std::vector<double>{4.4, -0.4, 4.6, -0.4}));
  m.MoveObject(1, 1, 1);  // mode 0: stays
  EXPECT_EQ(m.Elements()[0].v, (std::vector<double>{0, 0, 4, 1}));
  EXPECT_EQ(m.HitTest(4.5, -0.3, 0.05), 3);
  EXPECT_THROW(m.MoveObject(3, kNaN, 0), plotvane::Error);
}

TEST(Model2D, ContextMenuEntriesWithSubmenusAndSeparators) {
  Model2D m;
  m.AddMenuItem("Spalte löschen", 1001, TRUE, FALSE);
  m.AddMenuItem("", 2048, TRUE, FALSE);
  m.AddMenuItem("Einfügen\\LINKS", 2001, FALSE, FALSE);
  m.AddMenuItem("Einfügen\\RECHTS", 3001, TRUE, TRUE);
  m.AddMenuItem("Einfügen\\Mehr\\Zwei", 4001, TRUE, FALSE);
  ASSERT_EQ(m.MenuItems().size(), 5u);
  EXPECT_EQ(m.MenuItems()[2].text, "Einfügen\\LINKS");

  HMENU menu = plotvane::CreateContextMenu(m.MenuItems());
  auto text = [](HMENU h, int pos) {
    char buf[64] = "";
    ::GetMenuString(h, static_cast<UINT>(pos), buf, sizeof buf, MF_BYPOSITION);
    return std::string(buf);
  };
  ASSERT_EQ(::GetMenuItemCount(menu), 3);
  EXPECT_EQ(text(menu, 0), "Spalte löschen");
  EXPECT_EQ(::GetMenuItemID(menu, 0), 1001u);
  EXPECT_TRUE(::GetMenuState(menu, 1, MF_BYPOSITION) & MF_SEPARATOR) << "id 2048 is a separator";
  HMENU sub = ::GetSubMenu(menu, 2);
  ASSERT_NE(sub, nullptr) << "a backslash makes a submenu, once for all its entries";
  EXPECT_EQ(text(menu, 2), "Einfügen");
  ASSERT_EQ(::GetMenuItemCount(sub), 3);
  EXPECT_EQ(text(sub, 0), "LINKS");
  EXPECT_TRUE(::GetMenuState(sub, 0, MF_BYPOSITION) & MF_GRAYED) << "disabled entries are grayed";
  EXPECT_TRUE(::GetMenuState(sub, 1, MF_BYPOSITION) & MF_CHECKED) << "checked entries are checked";
  HMENU deeper = ::GetSubMenu(sub, 2);
  ASSERT_NE(deeper, nullptr) << "paths nest";
  EXPECT_EQ(text(deeper, 0), "Zwei");
  EXPECT_EQ(::GetMenuItemID(deeper, 0), 4001u);
  ::DestroyMenu(menu);
}

TEST(Model2D, RefusedCallsStoreNothing) {
  const double xs[] = {0, 1, 2}, ys[] = {0, 1, 0};
  const float fInf = std::numeric_limits<float>::infinity();
  struct Row {
    const char* rule;
    std::function<void(Model2D&)> call;
    ErrorCode code;
  };
  const Row rows[] = {
      {"NaN coordinate", [](Model2D& m) { m.DrawLine(0, kNaN, 1, 1); }, ErrorCode::NonFinite},
      {"infinite coordinate", [](Model2D& m) { m.DrawRectangle(0, 0, kInf, 1); }, ErrorCode::NonFinite},
      {"infinite text height", [](Model2D& m) { m.DrawText(0, 0, 0, kInf, "a"); }, ErrorCode::NonFinite},
      {"infinite float", [=](Model2D& m) { m.DrawPointLoad(0, fInf, 1, 1, 1, "F"); }, ErrorCode::NonFinite},
      {"NaN dimension argument",
       [](Model2D& m) { m.DrawDimension(0, 0, 1, 0, 0, kNaN, 0, 0, "", 0, FALSE, 0); }, ErrorCode::NonFinite},
      {"NaN world", [](Model2D& m) { m.SetWorld(0, 0, kNaN, 1); }, ErrorCode::NonFinite},
      {"NaN in a polygon point", [=](Model2D& m) {
         const double bad[] = {0, kNaN, 2};
         m.DrawPolygon(3, xs, bad);
       }, ErrorCode::NonFinite},
      {"count beyond 32767", [=](Model2D& m) { m.DrawPolygon(32768, xs, ys); }, ErrorCode::CountOutOfRange},
      {"negative count", [=](Model2D& m) { m.DrawPolygon(-1, xs, ys); }, ErrorCode::CountOutOfRange},
      {"null xs", [=](Model2D& m) { m.DrawPolygon(3, nullptr, ys); }, ErrorCode::NullArgument},
      {"null ys", [=](Model2D& m) { m.DrawPolygon(3, xs, nullptr); }, ErrorCode::NullArgument},
  };
  for (const Row& r : rows) {
    Model2D m;
    m.EnableCallLog(true);
    m.SetWorld(1, 1, 2, 2);
    m.DrawLine(0, 0, 1, 1);
    const size_t calls = m.Calls().size();
    try {
      r.call(m);
      ADD_FAILURE() << r.rule << ": accepted";
    } catch (const plotvane::Error& e) {
      EXPECT_EQ(e.code(), r.code) << r.rule;
      EXPECT_NE(std::string(e.what()), "") << r.rule;
    }
    EXPECT_EQ(m.Elements().size(), 1u) << r.rule;
    EXPECT_EQ(m.Calls().size(), calls) << r.rule;
    EXPECT_EQ(World(m), (std::array<double, 4>{1, 1, 2, 2})) << r.rule;
  }
  Model2D m;
  m.DrawPolygon(0, nullptr, nullptr);  // an empty polygon draws nothing
  EXPECT_TRUE(m.Elements().empty());
}

TEST(Model2D, CallLogRecordsEachCallWithItsArguments) {
  Model2D m;
  m.DrawLine(0, 0, 1, 1);
  EXPECT_TRUE(m.Calls().empty()) << "off by default";
  m.EnableCallLog(true);
  const double xs[] = {0, 1.5}, ys[] = {2, 3};
  m.DrawPolygon(2, xs, ys);
  m.DrawPointLoad(0.1f, 2.5f, 1, 0, -1, "F = 10.00 kN");
  m.DrawDimension(0, -2, 4, -2, 0, -1, 0.2, 0.1, "", 2, FALSE, 0);
  m.AddMenuItem("Spalte einfügen LINKS", 2001, TRUE, FALSE);
  m.GetTextWidth(0.35, "ab");
  const std::vector<std::string> expected = {
      "DrawPolygon(2,0,1.5,2,3)",
      "DrawPointLoad(0.1,2.5,1,0,-1,\"F = 10.00 kN\")",
      "DrawDimension(0,-2,4,-2,0,-1,0.2,0.1,2,0,0,\"\")",
      "AddMenuItem(2001,1,0,\"Spalte einfügen LINKS\")",
      "GetTextWidth(0.35,\"ab\")",
  };
  EXPECT_EQ(CallTexts(m), expected);
  EXPECT_EQ(m.Calls()[0].dispid, 5);
  EXPECT_EQ(m.Elements()[2].v[0], 0.1) << "floats are kept as their shortest decimal";
}

TEST(TextMetrics, WidthsComeFromTheBuiltInTable) {
  struct Row {
    const char* rule;
    double height;
    std::string text;
    double width;
  };
  const Row rows[] = {
      {"sum of the advances times the height", 2, "Hi", 2 * (0.722 + 0.222)},
      {"empty text", 3, "", 0},
      {"code page 1252 bytes above 0x7F", 1, "\xE4\x80", 0.556 + 0.556},  // a-umlaut, euro sign
      {"control bytes and undefined bytes count as a space", 1, std::string("\t\x81 ", 3), 3 * 0.278},
      {"a negative height", -1, "abc", 0},
      {"a non-finite height", kNaN, "abc", 0},
  };
  for (const Row& r : rows) EXPECT_NEAR(plotvane::TextWidth(r.height, r.text), r.width, 1e-12) << r.rule;
  EXPECT_GT(plotvane::TextWidth(1, "W"), 3 * plotvane::TextWidth(1, "i")) << "proportional, not fixed";
  Model2D m;
  EXPECT_EQ(m.GetTextWidth(0.5, "Wand"), plotvane::TextWidth(0.5, "Wand"));
  EXPECT_THROW(m.GetTextWidth(kInf, "x"), plotvane::Error);
}

}  // namespace
