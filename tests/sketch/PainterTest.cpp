// The painter's styles, setters, window set-up, world fitting, text measures and 3D outline registry.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "SketchTestSupport.h"
#include "sketch/SketchFree.h"

namespace {

using sketchtest::Calls;
using sketchtest::ErrorOf;
using sketchtest::SketchTest;

// The fixture gives each test a painter and the graphs g2 and g3. Mark starts Calls2D and Calls3D
// anew.
class Painter : public SketchTest {};

TEST_F(Painter, StyleDefaultsAndCopy) {
  SketchStyle s;
  s.lineColor = 7;
  s.fontName = "Courier";
  // SetDefaults overwrites values set earlier: line colour 7 goes back to 0 and Courier back to
  // Arial.
  s.SetDefaults();
  EXPECT_EQ(s.penFlag, 1);
  EXPECT_EQ(s.flag3D, 1);
  EXPECT_EQ(s.solidFlag, 1);
  EXPECT_EQ(s.lineColor, 0);
  EXPECT_EQ(s.fillStyle, 3);
  EXPECT_STREQ(s.fontName, "Arial");
  EXPECT_EQ(s.textHeight, 1.0f);
  EXPECT_EQ(s.fontSize, 16);
  EXPECT_EQ(s.arrowLength, 0.0);
  EXPECT_EQ(s.dimensionColor, 0xC04040);
  EXPECT_EQ(s.forceColor, 0x4040C0);
  EXPECT_EQ(s.lineLoadColor, 0xC04040);

  SketchStyle t;
  s.lineColor = 0x123456;
  // CopyFrom changes t itself and also returns a style holding the copied line colour.
  const SketchStyle copy = t.CopyFrom(s);
  EXPECT_EQ(t.lineColor, 0x123456);
  EXPECT_EQ(copy.lineColor, 0x123456);
}

// The font name is the style's own copy: the caller's buffer may change or go away.
TEST_F(Painter, FontNameIsHeldByValue) {
  char buffer[32];
  std::strcpy(buffer, "Times New Roman");
  painter.SetFontName(&g3, buffer);
  // The buffer is overwritten before the style is applied, so the name that is sent shows the
  // painter kept its own copy.
  std::strcpy(buffer, "garbage");
  Mark();
  painter.ApplyStyle3D(&g3);
  EXPECT_EQ(Calls3D(), Calls({"SetStyle(0,1,16,1,\"Times New Roman\")"}));
  SketchStyle copy = painter.Style();
  // Changing the painter's font after the copy must leave the copy's name unchanged.
  painter.SetFontName(nullptr, "Arial");
  EXPECT_STREQ(copy.fontName, "Times New Roman");
}

// A colour with the high byte set keeps all 32 bits through the style into both graphs.
TEST_F(Painter, WideColourKeepsItsValue) {
  // 0xFEFFFFFF does not fit a positive int, so colour is negative. The test checks that it arrives
  // unchanged as the first number of the call in both graphs.
  const int colour = static_cast<int>(0xFEFFFFFFu);
  painter.SetLineColor(&g2, colour, true);
  painter.SetLineColor(&g3, colour, false);
  EXPECT_EQ(painter.Style().lineColor, colour);
  EXPECT_EQ(painter.Style().fillColor, colour);
  EXPECT_EQ(g2.Model().Calls().back().numbers.at(0), static_cast<double>(colour));
  EXPECT_EQ(g3.Model().Calls().back().numbers.at(0), static_cast<double>(colour));
}

// set runs one setter on a painter with a 2D graph, a 3D graph or null. stored checks the
// painter's style afterwards.
struct SetterCase {
  const char* rule;
  std::function<void(SketchPainter&, CPlotvane2D*, CPlotvane3D*)> set;
  std::function<bool(const SketchStyle&)> stored;
  const char* call;  // what a non-null graph receives
};

TEST_F(Painter, SettersStoreAndApply) {
  // The 2D calls read SetPen(line colour, line kind, fill style, pen flag). The 3D calls read
  // SetStyle(line colour, 3D flag, font size, text height, font name). A fill colour and the solid
  // flag are stored but appear in neither call.
  const SetterCase cases[] = {
      {"line colour with fill", [](SketchPainter& p, CPlotvane2D* w, CPlotvane3D*) { p.SetLineColor(w, 255, true); },
       [](const SketchStyle& s) { return s.lineColor == 255 && s.fillColor == 255; }, "SetPen(255,0,3,1)"},
      {"line colour alone", [](SketchPainter& p, CPlotvane2D* w, CPlotvane3D*) { p.SetLineColor(w, 255, false); },
       [](const SketchStyle& s) { return s.lineColor == 255 && s.fillColor == 0; }, "SetPen(255,0,3,1)"},
      {"pen", [](SketchPainter& p, CPlotvane2D* w, CPlotvane3D*) { p.SetPen(w, 9, 2); },
       [](const SketchStyle& s) { return s.lineColor == 9 && s.lineKind == 2; }, "SetPen(9,2,3,1)"},
      {"line kind", [](SketchPainter& p, CPlotvane2D* w, CPlotvane3D*) { p.SetLineKind(w, 4); },
       [](const SketchStyle& s) { return s.lineKind == 4; }, "SetPen(0,4,3,1)"},
      {"fill colour", [](SketchPainter& p, CPlotvane2D* w, CPlotvane3D*) { p.SetFillColor(w, 5); },
       [](const SketchStyle& s) { return s.fillColor == 5; }, "SetPen(0,0,3,1)"},
      {"fill style", [](SketchPainter& p, CPlotvane2D* w, CPlotvane3D*) { p.SetFillStyle(w, 0); },
       [](const SketchStyle& s) { return s.fillStyle == 0; }, "SetPen(0,0,0,1)"},
      {"fill", [](SketchPainter& p, CPlotvane2D* w, CPlotvane3D*) { p.SetFill(w, 5, 1); },
       [](const SketchStyle& s) { return s.fillColor == 5 && s.fillStyle == 1; }, "SetPen(0,0,1,1)"},
      {"all four", [](SketchPainter& p, CPlotvane2D* w, CPlotvane3D*) { p.SetStyle(w, 1, 2, 3, 0); },
       [](const SketchStyle& s) { return s.lineColor == 1 && s.lineKind == 2 && s.fillColor == 3 && s.fillStyle == 0; },
       "SetPen(1,2,0,1)"},
      {"pen flag", [](SketchPainter& p, CPlotvane2D* w, CPlotvane3D*) { p.SetPenFlag(w, 0); },
       [](const SketchStyle& s) { return s.penFlag == 0; }, "SetPen(0,0,3,0)"},
      {"font and height (2D pen)", [](SketchPainter& p, CPlotvane2D* w, CPlotvane3D*) { p.SetFont(w, "Courier", 2.5f); },
       [](const SketchStyle& s) { return s.fontName == "Courier" && s.textHeight == 2.5f; }, "SetPen(0,0,3,1)"},
      {"text size", [](SketchPainter& p, CPlotvane2D* w, CPlotvane3D*) { p.SetTextSize(w, 0.5f, 12); },
       [](const SketchStyle& s) { return s.textHeight == 0.5f && s.fontSize == 12; }, "SetPen(0,0,3,1)"},
      {"3D line colour", [](SketchPainter& p, CPlotvane2D*, CPlotvane3D* w) { p.SetLineColor(w, 255, true); },
       [](const SketchStyle& s) { return s.lineColor == 255 && s.fillColor == 255; },
       "SetStyle(255,1,16,1,\"Arial\")"},
      {"3D pen", [](SketchPainter& p, CPlotvane2D*, CPlotvane3D* w) { p.SetPen(w, 9, 2); },
       [](const SketchStyle& s) { return s.lineColor == 9 && s.lineKind == 2; }, "SetStyle(9,1,16,1,\"Arial\")"},
      {"3D font", [](SketchPainter& p, CPlotvane2D*, CPlotvane3D* w) { p.SetFont(w, "Courier", 2.5f); },
       [](const SketchStyle& s) { return s.fontName == "Courier" && s.textHeight == 2.5f; },
       "SetStyle(0,1,16,2.5,\"Courier\")"},
      {"3D text size", [](SketchPainter& p, CPlotvane2D*, CPlotvane3D* w) { p.SetTextSize(w, 0.5f, 12); },
       [](const SketchStyle& s) { return s.textHeight == 0.5f && s.fontSize == 12; },
       "SetStyle(0,1,12,0.5,\"Arial\")"},
      {"3D style flag", [](SketchPainter& p, CPlotvane2D*, CPlotvane3D* w) { p.SetStyleFlag3D(w, 0); },
       [](const SketchStyle& s) { return s.flag3D == 0; }, "SetStyle(0,0,16,1,\"Arial\")"},
      {"3D solid flag", [](SketchPainter& p, CPlotvane2D*, CPlotvane3D* w) { p.SetSolidFlag3D(w, 0); },
       [](const SketchStyle& s) { return s.solidFlag == 0; }, "SetStyle(0,1,16,1,\"Arial\")"},
  };
  for (const SetterCase& c : cases) {
    SCOPED_TRACE(c.rule);
    // Fresh painters for each case, so every case starts from the default style.
    SketchPainter withGraph, withoutGraph;
    Mark();
    c.set(withoutGraph, nullptr, nullptr);  // stores, sends nothing
    EXPECT_TRUE(c.stored(withoutGraph.Style()));
    c.set(withGraph, &g2, &g3);
    EXPECT_TRUE(c.stored(withGraph.Style()));
    Calls all = Calls2D();
    for (const std::string& s : Calls3D()) all.push_back(s);
    // Exactly one call over both graphs: a 2D setter sends nothing to g3 and a 3D setter nothing
    // to g2.
    EXPECT_EQ(all, Calls({c.call}));
  }
}

TEST_F(Painter, SaveAndRestoreStyle) {
  painter.SetLineColor(nullptr, 1, false);
  // The style saved with line colour 1 survives the first restore. Colour 3, set between the two
  // restores, is undone again by RestoreStyle3D.
  painter.SaveStyle();
  painter.SetLineColor(nullptr, 2, false);
  Mark();
  painter.RestoreStyle2D(&g2);
  painter.SetLineColor(nullptr, 3, false);
  painter.RestoreStyle3D(&g3);
  EXPECT_EQ(painter.Style().lineColor, 1);
  EXPECT_EQ(Calls2D(), Calls({"SetPen(1,0,3,1)"}));
  EXPECT_EQ(Calls3D(), Calls({"SetStyle(1,1,16,1,\"Arial\")"}));
}

TEST_F(Painter, Highlight) {
  painter.SetPen(nullptr, 7, 1);
  Mark();
  painter.SetHighlight(&g2, 0x00FFFF);
  painter.SetHighlight(&g2, 0);
  // A highlight sets the text background to its colour with mode 2 and sends a pen of 12599360
  // (0xC04040). Highlight 0 clears the background with mode 0 and resends the style's own pen (7,
  // 1).
  EXPECT_EQ(Calls2D(), Calls({"SetTextBackground(65535,2)", "SetPen(12599360,0,3,1)", "SetTextBackground(0,0)",
                              "SetPen(7,1,3,1)"}));
  // The highlight pen is sent but not stored in the style.
  EXPECT_EQ(painter.Style().lineColor, 7);
}

struct FitCase {
  const char* rule;
  int width, height;
  XY min, max;
};

TEST_F(Painter, FitWorldToClient) {
  // The world is a 10 x 10 square. A 200 x 100 client is twice as wide as it is high, so the
  // window becomes 20 wide about the same centre (-5 to 15) and the height stays. A client of zero
  // width or height leaves the world as it is.
  const FitCase cases[] = {
      {"wide client widens the window", 200, 100, {-5, 0}, {15, 10}},
      {"tall client heightens the window", 100, 200, {0, -5}, {10, 15}},
      {"square client keeps it", 100, 100, {0, 0}, {10, 10}},
      {"client of zero height keeps it", 200, 0, {0, 0}, {10, 10}},
      {"client of zero width keeps it", 0, 100, {0, 0}, {10, 10}},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.rule);
    g2.SetClientSize(c.width, c.height);
    g2.SetWorld(0, 0, 10, 10);
    XY lo, hi;
    painter.FitWorldToClient(&g2, &lo, &hi, false);
    EXPECT_DOUBLE_EQ(lo.x, c.min.x);
    EXPECT_DOUBLE_EQ(lo.y, c.min.y);
    EXPECT_DOUBLE_EQ(hi.x, c.max.x);
    EXPECT_DOUBLE_EQ(hi.y, c.max.y);
  }
}

// Corner marks: two invisible points per call at the fitted corners, the style's pen put back.
TEST_F(Painter, WorldMaxDrawsInvisibleCorners) {
  g2.SetClientSize(100, 100);
  g2.SetWorld(0, 0, 10, 10);
  painter.SetPen(nullptr, 5, 1);
  Mark();
  // Each GetWorldMax draws two invisible corner points, so two calls give four DrawPoint calls.
  // Then the style's pen (5, 1) is sent back.
  const XY first = painter.GetWorldMax(&g2);
  const XY second = painter.GetWorldMax(&g2);
  EXPECT_EQ(first.x, 10);
  EXPECT_EQ(first.y, 10);
  EXPECT_EQ(second.x, 10);
  int points = 0;
  for (const std::string& s : Calls2D()) points += s.rfind("DrawPoint(", 0) == 0;
  EXPECT_EQ(points, 4);
  EXPECT_EQ(Calls2D().back(), "SetPen(5,1,3,1)");
  EXPECT_EQ(painter.Style().lineColor, 5);
  EXPECT_DOUBLE_EQ(painter.GetWorldWidth(&g2), 10);
  EXPECT_DOUBLE_EQ(painter.GetWorldHeight(&g2), 10);
}

TEST_F(Painter, InitWindowGivesTextHeight) {
  g2.SetClientSize(100, 100);
  double out = -1;
  // In a world 10 high, 5 gives a text height of 5 % of 10 = 0.5. It is returned, written to out
  // and stored in the style, and the font size stays 16.
  const double h = painter.InitWindow(&g2, 0, 0, 10, 10, 5, &out, true, true);
  EXPECT_DOUBLE_EQ(h, 0.5);
  EXPECT_DOUBLE_EQ(out, 0.5);
  EXPECT_EQ(painter.Style().textHeight, 0.5f);
  EXPECT_EQ(painter.Style().fontSize, 16);
  // The style is left with the white kind-4 pen, the same pen ShowTitle sends before its
  // rectangle.
  EXPECT_EQ(painter.Style().lineColor, 0xFFFFFF);
  EXPECT_EQ(painter.Style().lineKind, 4);
  // The window set-up adds at most two elements to the graph.
  EXPECT_TRUE(g2.Model().Elements().empty() || g2.Model().Elements().size() <= 2);
  EXPECT_DOUBLE_EQ(SketchTextHeightForWindow(&g2, 10, 10, 5), 0.5);
}

TEST_F(Painter, TitleMessageAndExtentsLine) {
  Mark();
  painter.ShowTitle(&g2, "Title", 2, true);
  EXPECT_EQ(Calls2D(), Calls({"SetPen(16777215,4,3,0)", "DrawRectangle(0,0,1,0)", "DrawTitle(2,16,\"Title\")",
                              "ZoomToFit()"}));
  Mark();
  SketchShowMessage(&g2, "Nothing to show");
  // SketchShowMessage clears, draws a white line from (0, 0) to (1, 1) and redraws. It then shows
  // the message as a title of kind 4 and finally resets the world to zeros.
  EXPECT_EQ(Calls2D(), Calls({"Clear()", "SetPen(16777215,3,3,1)", "DrawLine(0,0,1,1)", "Redraw()",
                              "SetPen(16777215,4,3,0)", "DrawRectangle(0,0,1,0)",
                              "DrawTitle(4,16,\"Nothing to show\")", "ZoomToFit()", "SetWorld(0,0,0,0)"}));
  Mark();
  painter.DrawExtentsLine(&g2, 0, 0, 4, 3, 0xFF);
  // DrawExtentsLine sends the given colour first with kind 4, then with kind 3, and draws the line
  // with the second pen.
  EXPECT_EQ(Calls2D(), Calls({"Clear()", "SetPen(255,4,3,1)", "SetPen(255,3,3,1)", "DrawLine(0,0,4,3)",
                              "Redraw()"}));
}

TEST_F(Painter, TextWidthUsesStyleHeightForMinusOne) {
  painter.SetTextSize(nullptr, 2.0f, 16);
  // With the style's height set to 2, GetTextWidth and GetTextWidthAt measure at 2, while
  // GetTextWidthOr measures at the height it is given.
  EXPECT_DOUBLE_EQ(painter.GetTextWidth(&g2, "Wall"), g2.GetTextWidth(2.0, "Wall"));
  EXPECT_DOUBLE_EQ(painter.GetTextWidthOr(&g2, "Wall", 4.0f), g2.GetTextWidth(4.0, "Wall"));
  EXPECT_DOUBLE_EQ(painter.GetTextWidthAt(&g2, "Wall"), g2.GetTextWidth(2.0, "Wall"));
  EXPECT_GT(painter.GetTextWidth(&g2, "Wall"), 0.0);
}

TEST_F(Painter, RegisterOutline) {
  const XYVector square{{0, 0}, {1, 0}, {1, 1}};
  // The registry keeps the handle returned by the 3D graph together with the points. The graph
  // stores the points as float x, y pairs.
  const int32_t h = painter.RegisterOutline3D(&g3, square);
  ASSERT_EQ(painter.Outlines().size(), 1u);
  EXPECT_EQ(painter.Outlines()[0].handle, h);
  EXPECT_EQ(painter.Outlines()[0].points.size(), 3u);
  const std::vector<float>* stored = g3.Model().Outline(h);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(*stored, (std::vector<float>{0, 0, 1, 0, 1, 1}));

  Mark();
  // An empty outline fails with InvalidArgument before any call reaches the graph, and the
  // registry keeps its one entry.
  EXPECT_EQ(ErrorOf([&] { painter.RegisterOutline3D(&g3, {}); }), plotvane::ErrorCode::InvalidArgument);
  EXPECT_TRUE(Calls3D().empty());
  EXPECT_EQ(painter.Outlines().size(), 1u);
}

// Every operation on a null graph draws nothing and gives zero.
TEST_F(Painter, NullGraphs) {
  g2.SetWorld(0, 0, 10, 10);
  // out starts at 7, so the check below shows that InitWindow writes 0 through it.
  double out = 7;
  EXPECT_EQ(painter.InitWindow(nullptr, 0, 0, 10, 10, 5, &out, true, true), 0.0);
  EXPECT_EQ(out, 0.0);
  XY lo{1, 1}, hi{1, 1};
  // lo and hi start at (1, 1), so the checks show that they are set to zero.
  painter.FitWorldToClient(nullptr, &lo, &hi, true);
  EXPECT_EQ(lo.x, 0.0);
  EXPECT_EQ(hi.y, 0.0);
  EXPECT_EQ(painter.GetWorldMax(nullptr).x, 0.0);
  EXPECT_EQ(painter.GetWorldWidth(nullptr), 0.0);
  EXPECT_EQ(painter.GetTextWidth(nullptr, "x"), 0.0);
  EXPECT_EQ(painter.RegisterOutline3D(nullptr, {{0, 0}}), 0);
  EXPECT_EQ(painter.RegisterOutline3D(nullptr, {}), 0);
  EXPECT_TRUE(painter.Outlines().empty());
  EXPECT_EQ(SketchGetWorldMax(nullptr).x, 0.0);
  EXPECT_EQ(SketchTextHeightForWindow(nullptr, 1, 1, 5), 0.0);
  painter.ShowTitle(nullptr, "t", 0, true);
  painter.SetHighlight(nullptr, 5);
  painter.DrawExtentsLine(nullptr, 0, 0, 1, 1, 0);
  SketchClear2D(nullptr);
  SketchClear3D(nullptr);
  SketchRedraw(nullptr);
  SketchFitAll(nullptr);
  SketchSetBackground3D(nullptr, -1);
  SketchSetView3D(nullptr, TRUE, TRUE, TRUE);
  SketchShowMessage(nullptr, "m");
  EXPECT_EQ(painter.Style().lineColor, 0);  // InitWindow and DrawExtentsLine without a graph leave the style
}

// A graph whose window is gone: the graph's error passes through; a setter has stored its value first.
TEST_F(Painter, GraphWhoseWindowIsGone) {
  CPlotvane2D gone2;
  CPlotvane3D gone3;
  // The windows are created and destroyed at once, so the graph objects remain but their windows
  // do not.
  ASSERT_TRUE(gone2.CreateEx(0, "STATIC", "", WS_POPUP, 0, 0, 100, 50, nullptr, nullptr));
  ASSERT_TRUE(gone3.CreateEx(0, "STATIC", "", WS_POPUP, 0, 0, 100, 50, nullptr, nullptr));
  ASSERT_TRUE(gone2.DestroyWindow());
  ASSERT_TRUE(gone3.DestroyWindow());
  // The setter stores 42 first and then fails with WindowGone when it sends the pen.
  EXPECT_EQ(ErrorOf([&] { painter.SetLineColor(&gone2, 42, false); }), plotvane::ErrorCode::WindowGone);
  EXPECT_EQ(painter.Style().lineColor, 42);
  EXPECT_EQ(ErrorOf([&] { painter.InitWindow(&gone2, 0, 0, 1, 1, 5, nullptr, true, true); }),
            plotvane::ErrorCode::WindowGone);
  EXPECT_EQ(ErrorOf([&] { painter.DrawArrow(&gone2, 0, 0, 1, 1, 0.2); }), plotvane::ErrorCode::WindowGone);
  EXPECT_EQ(ErrorOf([&] { painter.DrawPrism3D(&gone3, {{0, 0}, {1, 0}, {1, 1}}, 0, 1); }),
            plotvane::ErrorCode::WindowGone);
  // The failed prism leaves the outline registry empty.
  EXPECT_TRUE(painter.Outlines().empty());
}

TEST_F(Painter, FreeWindowOperations) {
  g2.SetWorld(1, 2, 3, 4);
  EXPECT_EQ(SketchGetWorldMin(&g2).x, 1);
  EXPECT_EQ(SketchGetWorldMin(&g2).y, 2);
  EXPECT_EQ(SketchGetWorldMax(&g2).x, 3);
  EXPECT_EQ(SketchGetWorldMax(&g2).y, 4);
  Mark();
  SketchFitAll(&g2);
  SketchSetBackground3D(&g3, -1);
  // A background of -1 is sent as white, 16777215 (0xFFFFFF). Other colours pass as given:
  // 0x102030 arrives as 1056816.
  SketchSetBackground3D(&g3, 0x102030);
  SketchSetView3D(&g3, FALSE, TRUE, TRUE);
  // SketchFitAll zooms to fit and then resets the world to zeros, the same last two calls as the
  // message.
  EXPECT_EQ(Calls2D(), Calls({"ZoomToFit()", "SetWorld(0,0,0,0)"}));
  EXPECT_EQ(Calls3D(), Calls({"SetBackground(16777215)", "SetBackground(1056816)", "SetView(0,1,1)"}));
}

}  // namespace
