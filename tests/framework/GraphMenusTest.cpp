/*
 * Checks the graph context menus that CBaseData builds on the fixture's recording graphs g2 and
 * g3. GraphMenuEntries flags decide which items appear. GraphMenuOptions arrays give the check
 * marks, with index 0 read by the 2D menu and index 1 by the 3D menu. The tests compare either the
 * recorded call strings or the menu model's items, and they also check the state messages drawn
 * into a 2D graph.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/BaseData.h"
#include "sketch/GraphMessages.h"
#include "tests/sketch/SketchTestSupport.h"

namespace {

using sketchtest::Calls;
using GraphMenus = sketchtest::SketchTest;

// The ids come out in menu order, so a whole menu's order can be compared as one vector.
std::vector<int> Ids(const std::vector<plotvane::MenuItem>& items) {
  std::vector<int> ids;
  for (const plotvane::MenuItem& m : items) ids.push_back(m.id);
  return ids;
}

// Sets every sketch flag but leaves the result entries geometry, stressBottom and surcharge off;
// the tests that need those add them.
GraphMenuEntries AllSketchOptions() {
  GraphMenuEntries e;
  e.dimensions = e.fontSize = e.socketHole = e.groundwater = e.soilLayersColoured = e.loads = true;
  e.horizontalLoads = e.verticalLoads = e.additionalLoads = e.supports = e.sketchIntoOutput = e.soil = true;
  e.crossSectionStrengthening = e.foundationTransparent = true;
  return e;
}

TEST_F(GraphMenus, SketchOptionsOf2D) {
  const Calls fontItems = {"AddMenuItem(40,1,0,\"Schriftgröße (125%)\\(+) erhöhen\")",
                           "AddMenuItem(50,1,0,\"Schriftgröße (125%)\\zurücksetzen\")",
                           "AddMenuItem(60,1,0,\"Schriftgröße (125%)\\(-) verringern\")"};
  // Takes head by value and appends tail, so the shared fontItems list is left unchanged.
  auto with = [&](Calls head, const Calls& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
  };
  struct Case {
    const char* rule;
    void (*offer)(GraphMenuEntries&);
    Calls expected;
  } cases[] = {
      {"dimensions only: one entry checked by the 2D value", [](GraphMenuEntries& e) { e.dimensions = true; },
       {"AddMenuItem(30,1,1,\"Bemaßung zeichnen\")"}},
      {"font size alone: three submenu items, no check mark, no separator",
       [](GraphMenuEntries& e) { e.fontSize = true; }, fontItems},
      {"supports do not bring the separator", [](GraphMenuEntries& e) { e.fontSize = e.supports = true; },
       with(fontItems, {"AddMenuItem(140,1,0,\"Auflager einzeichnen\")"})},
      {"loads bring the separator after the font-size items",
       [](GraphMenuEntries& e) { e.fontSize = e.loads = true; },
       with(fontItems, {"AddMenuItem(2048,0,0,\"-------\")", "AddMenuItem(100,1,0,\"Lasten einzeichnen\")"})},
      {"no separator without the font-size items", [](GraphMenuEntries& e) { e.loads = true; },
       {"AddMenuItem(100,1,0,\"Lasten einzeichnen\")"}},
  };
  GraphMenuOptions options;
  // Only the 2D value is 1, so the dimensions item in the 2D menu shows checked (third argument
  // 1). The scale 1.25 appears as "125%" in the font-size texts.
  options.dimensions[0] = 1;
  options.dimensions[1] = 0;
  options.fontScale[0] = 1.25;
  // Mark() comes right before each build and g2 is cleared afterwards, so each case is compared
  // only against its own calls.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    GraphMenuEntries entries;
    c.offer(entries);
    Mark();
    CBaseData::AddGraphMenu2D(&g2, &options, entries);
    EXPECT_EQ(Calls2D(), c.expected);
    g2.Clear();
  }
}

TEST_F(GraphMenus, OrderAndChecksOfEveryEntry) {
  GraphMenuOptions options;
  options.socketHole[0] = 1;     // 2D value
  options.soil[1] = 1;           // 3D value
  options.stressBottom = 1;      // result graphic
  GraphMenuEntries entries = AllSketchOptions();
  entries.geometry = entries.stressBottom = entries.surcharge = true;

  CBaseData::AddGraphMenuCommon(&g2, &options, entries);
  const std::vector<plotvane::MenuItem> menu2 = g2.Model().MenuItems();
  // Ids 30 to 180 are the sketch items, with the separator 2048 after the font-size group; 1030,
  // 1038 and 1048 come from the three result flags. socketHole[0]=1 checks 70 and stressBottom=1
  // checks 1038, while soil[1] leaves the 2D item 160 unchecked.
  EXPECT_EQ(Ids(menu2), (std::vector<int>{30, 40, 50, 60, 2048, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160, 170,
                                          180, 1030, 1038, 1048}));
  for (const plotvane::MenuItem& m : menu2) {
    SCOPED_TRACE(m.id);
    EXPECT_EQ(m.checked, m.id == 70 || m.id == 1038);
    // The separator is the only item added disabled.
    EXPECT_EQ(m.enabled, m.id != 2048);
  }
  EXPECT_EQ(menu2.back().text, "Auflastgrafik in Ergebnisdokument übernehmen");

  CBaseData::AddGraphMenu3D(&g3, &options, entries);
  const std::vector<plotvane::MenuItem> menu3 = g3.Model().MenuItems();
  // The 3D menu puts the perspective pair and a separator first and has no result items. Here
  // soil[1] checks 160, while socketHole[0] does not check 70.
  EXPECT_EQ(Ids(menu3), (std::vector<int>{10, 20, 2048, 30, 40, 50, 60, 2048, 70, 80, 90, 100, 110, 120, 130, 140,
                                          150, 160, 170, 180}));
  for (const plotvane::MenuItem& m : menu3) {
    SCOPED_TRACE(m.id);
    EXPECT_EQ(m.checked, m.id == 160);
  }
}

TEST_F(GraphMenus, ThreeDMenuStartsWithThePerspectiveEntries) {
  GraphMenuOptions options;
  // With no entries set, only the fixed perspective head is added.
  CBaseData::AddGraphMenu3D(&g3, &options, GraphMenuEntries{});
  EXPECT_EQ(Calls3D(), (Calls{"AddMenuItem(10,1,0,\"Perspektive merken\")",
                              "AddMenuItem(20,1,0,\"Perspektive wiederherstellen\")",
                              "AddMenuItem(2048,0,0,\"-------\")"}));
}

TEST_F(GraphMenus, NullGraphsAndOptionsAddNothing) {
  GraphMenuOptions options;
  const GraphMenuEntries entries = AllSketchOptions();
  CBaseData::AddGraphMenu2D(nullptr, &options, entries);
  CBaseData::AddGraphMenu3D(nullptr, &options, entries);
  CBaseData::AddGraphMenuCommon(nullptr, &options, entries);
  CBaseData::AddGraphMenu2D(&g2, nullptr, entries);
  CBaseData::AddGraphMenu3D(&g3, nullptr, entries);
  // Called on a valid graph, AddGraphMenuEmpty still records no call.
  CBaseData::AddGraphMenuEmpty(&g2);
  ShowCalculatingMessage(nullptr);
  ShowNoResultsMessage(nullptr);
  EXPECT_TRUE(Calls2D().empty());
  EXPECT_TRUE(Calls3D().empty());
}

TEST_F(GraphMenus, StateMessagesEndWithABlankTitle) {
  struct Case {
    const char* rule;
    void (*show)(CPlotvane2D*);
    const char* message;
  } cases[] = {
      {"no results", ShowNoResultsMessage, "Es liegen keine Rechenergebnisse vor..."},
      {"calculating", ShowCalculatingMessage, "Position wird gerechnet... einen Moment bitte..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    g2.DrawLine(0, 0, 1, 1);
    Mark();
    c.show(&g2);
    EXPECT_EQ(Calls2D(), (Calls{"Clear()", "SetPen(0,0,3,0)", std::string("DrawTitle(5,15,\"") + c.message + "\")",
                                "ZoomToFit()", "DrawTitle(5,15,\" \")"}));
    // The blank title drawn after the fit replaces the message: one title " " is left.
    const std::vector<plotvane::Element2D>& elements = g2.Model().Elements();
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(elements[0].kind, plotvane::Element2D::Kind::Title);
    EXPECT_EQ(elements[0].text, " ");
  }
}

}  // namespace
