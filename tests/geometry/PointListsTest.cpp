/*
 * Exercises DebugDumper, which turns point lists, number vectors and scalars into text lines. It
 * sends those lines either to message boxes, captured through the winplat log, or to a
 * time-stamped log file. A target must be chosen with SetMessageBoxFlags or SetLogFile before
 * dumping; a dumper without one emits nothing. The file also checks how XYZChain interpolates
 * between its two end points and how STRVector refills a combo box. The fixture turns off echo and
 * clears the box log, so each test sees only the boxes it produced itself.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/DebugDumper.h"
#include "platform/mfc/AfxCmn.h"
#include "platform/ui/uiplat.h"
#include "platform/win/winplat_msgbox.h"
#include "tests/support/TempDir.h"

namespace {

// Returns the text of every message box logged since the last clear, in the order they were shown.
std::vector<std::string> Boxes() {
  std::vector<std::string> texts;
  for (const winplat::MessageBoxRecord& box : winplat::GetMessageBoxLog()) texts.push_back(box.text);
  return texts;
}

// Takes everything after the first "] " on each line, which drops the time stamp prefix. It also
// strips the '\r' of CRLF line ends and skips the empty lines that separate entries.
std::vector<std::string> LogLines(const std::string& text) {
  // Each appended entry is "[time stamp] " + the emitted text + a line end; the emitted texts end in a line
  // end of their own, so entries are separated by an empty line.
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line.substr(line.find("] ") + 2));
  }
  return lines;
}

class DebugDumperTest : public testing::Test {
 protected:
  // With echo off, boxes are only recorded and never shown, so the tests run unattended; the log
  // is cleared so box counts start at zero in every test.
  void SetUp() override {
    winplat::SetMessageBoxEcho(false);
    winplat::ClearMessageBoxLog();
  }
};

// On the default chain from (0,0,0) to (1,1,1), 50 gives the midpoint and 150 goes half a chain
// length past post (x = 1.5). The two-point constructor keeps the given tolerance of 0.5.
// SetPktFrom replaces only pkt, so post keeps its x of 4.
TEST(XYZChain, PointsAlongTheChain) {
  const XYZChain chain;
  const XYZ mid = chain.PointAt(50);
  EXPECT_EQ(mid.x, 0.5);
  EXPECT_EQ(mid.y, 0.5);
  EXPECT_EQ(mid.z, 0.5);
  EXPECT_EQ(mid.tolerance, 0.0001);
  const XYZ beyond = chain.PointAt(150);
  EXPECT_EQ(beyond.x, 1.5);
  XYZChain copy(XYZ{0.5, 1, 2, 3}, XYZ{0.25, 4, 5, 6});
  EXPECT_EQ(copy.GetPkt().tolerance, 0.5);  // copied unchanged
  copy.SetPktFrom(chain);
  EXPECT_EQ(copy.GetPkt().x, 0);
  EXPECT_EQ(copy.GetPost().x, 4);
}

// No target was set, so nothing is collected in lines and no box appears.
TEST_F(DebugDumperTest, ConstructedDumperEmitsNothing) {
  DebugDumper dumper;
  dumper.DumpXYVector({XY{1, 2}});
  dumper.DumpInt(5);
  EXPECT_TRUE(dumper.lines.IsEmpty());
  EXPECT_TRUE(Boxes().empty());
}

// Each dump shows one box holding every line collected so far, which is why the second box is
// first + second. An empty vector still gets its banner, column header and closing rule.
TEST_F(DebugDumperTest, MessageBoxCollectsAndShowsEverythingSoFar) {
  DebugDumper dumper;
  dumper.SetMessageBoxFlags();
  dumper.DumpXYVector({});
  const std::string first =
      "\n--- Dump of a XYVector -----------------------\n"
      "         p1(x,y)                      \n"
      "----------------------------------------------\n";
  ASSERT_EQ(Boxes(), std::vector<std::string>{first});
  dumper.DumpXYVector({XY{1.5, -2}});
  const std::string second =
      "\n--- Dump of a XYVector -----------------------\n"
      "         p1(x,y)                      \n"
      "[0]  (1.5000,-2.0000)   \n"
      "----------------------------------------------\n";
  EXPECT_EQ(Boxes(), (std::vector<std::string>{first, first + second}));
}

TEST_F(DebugDumperTest, ElementLines) {
  struct Case {
    const char* what;
    void (*dump)(DebugDumper&);
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"XYVector index 3",
       [](DebugDumper& d) { d.DumpXYVector({XY{}, XY{}, XY{}, XY{1.5, -2}}); },
       {"         p1(x,y)                      \n", "[0]  (0.0000,0.0000)    \n", "[1]  (0.0000,0.0000)    \n", "[2]  (0.0000,0.0000)    \n",
        "[3]  (1.5000,-2.0000)   \n"}},
      {"long point text", [](DebugDumper& d) { d.DumpXYVector({XY{-12345.5, 67890.25}}); },
       {"         p1(x,y)                      \n", "[0]  (-12345.5000,67890.2500)\n"}},
      {"DWVector", [](DebugDumper& d) { d.DumpDWVector({255}); }, {"[0] 0x000000ff\n"}},
      {"INT64Vector", [](DebugDumper& d) { d.DumpINT64Vector({-1, 4096}); },
       {"[0] 0xffffffffffffffff\n", "[1] 0x0000000000001000\n"}},
      {"UINT", [](DebugDumper& d) { d.DumpUInt(4294967295u); }, {"-1\n"}},
      {"DWORD", [](DebugDumper& d) { d.DumpDWord(2147483648u); }, {"-2147483648\n"}},
      {"double", [](DebugDumper& d) { d.DumpDouble(2.71828); }, {"2.7183\n"}},
      {"XY", [](DebugDumper& d) { d.DumpXY(XY{1, 2.345}); }, {" XY.x = 1.00\n", " XY.y = 2.35\n"}},
      {"XYZ", [](DebugDumper& d) { d.DumpXYZ(XYZ{9, 1, 2, 3}); }, {" XYZ.x = 1.00\n", " XYZ.y = 2.00\n", " XYZ.z = 3.00\n"}},
      {"XYPair", [](DebugDumper& d) { d.DumpXYPair(XYPair{XY{1, 2}, XY{3, 4}}); },
       {"    p1(x,y)               p2(x,y)\n", "(1.0000,2.0000)       (3.0000,4.0000)    \n"}},
      {"XYZChain", [](DebugDumper& d) { d.DumpXYZChain(XYZChain()); },
       {" pkt (x,y,z):   (0.0000,0.0000,0.0000)\n", " post(x,y,z):   (1.0000,1.0000,1.0000)\n"}},
      {"XYZChainVector", [](DebugDumper& d) { d.DumpXYZChainVector({XYZChain()}); },
       {"[0]   pkt (x,y,z):   (0.00,0.0000,0.0000)\n      post(x,y,z):   (1.00,1.0000,1.0000)\n"}},
      {"fXZZVector", [](DebugDumper& d) { d.DumpfXZZVector({fXZZ{1, 2, 3}}); },
       {"         p1(x,zmin,zmax)                      \n", "[0]  (1.0000,2.0000,3.0000)    \n"}},
      {"INTINTVector", [](DebugDumper& d) { d.DumpINTINTVector({INTINT{3, -4}}); },
       {"         p1(x,y)                      \n", "[0]  (3.0000,-4.0000)   \n"}},
      {"float array", [](DebugDumper& d) {
         CArray<float, float> a;
         a.Add(1.005f);
         d.DumpFloatArray(a);
       },
       {"[0] 1.00\n"}},
      {"STRVector", [](DebugDumper& d) { d.DumpSTRVector({CString("a"), CString("b")}); }, {"[0] a\n", "[1] b\n"}},
  };
  // A fresh dumper per case keeps earlier cases' lines from piling up in lines.
  for (const Case& c : cases) {
    DebugDumper dumper;
    dumper.SetMessageBoxFlags();
    dumper.banner = false;
    c.dump(dumper);
    std::vector<std::string> lines;
    for (const CString& line : dumper.lines) lines.push_back(line.GetString());
    EXPECT_EQ(lines, c.lines) << c.what;
  }
}

// The log file receives the header and element lines but no banner. No box is shown, and lines
// stays empty.
TEST_F(DebugDumperTest, LogFileGetsElementLinesOnly) {
  quvotest::TempDir dir("geo-dump");
  DebugDumper dumper;
  dumper.SetLogFile(dir.Win("dump.log").c_str());
  dumper.DumpXYVector({XY{1, 2}, XY{3, 4}});
  EXPECT_EQ(LogLines(dir.Read("dump.log")),
            (std::vector<std::string>{"         p1(x,y)                      ", "[0]  (1.0000,2.0000)    ",
                                      "[1]  (3.0000,4.0000)    "}));
  EXPECT_TRUE(Boxes().empty());
  EXPECT_TRUE(dumper.lines.IsEmpty());
}

// One box for the outer dump and one per inner vector, so two inner vectors give three boxes. The
// first box starts with the outer "===" banner, the "[0]" index and then an inner "---" banner.
// The last box ends with the outer closing rule, which fills its final 47 characters.
TEST_F(DebugDumperTest, NestedPolygonDumpsShowThreeBoxes) {
  DebugDumper dumper;
  dumper.SetMessageBoxFlags();
  dumper.DumpXYZVectorVector({{XYZ{}}, {XYZ{}, XYZ{}}});
  const std::vector<std::string> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].rfind("\n=== Dump of a XYZVectorVector ================\n[0]  \n--- Dump of a XYZVector", 0), 0u);
  EXPECT_NE(boxes[2].find("==============================================\n"), std::string::npos);
  EXPECT_EQ(boxes[2].substr(boxes[2].size() - 47), "==============================================\n");
}

// Reads the items back in index order through GetLBText.
std::vector<std::string> ComboTexts(const CComboBox& box) {
  std::vector<std::string> texts;
  for (int i = 0; i < box.GetCount(); ++i) {
    CString text;
    box.GetLBText(i, text);
    texts.emplace_back(text.GetString());
  }
  return texts;
}

// A real owner window is created so that the combo box exists. FillComboBox drops the earlier item
// "old", adds the texts in order and selects the given index; -1 leaves nothing selected. Calls
// with a null pointer or a never-created box must simply return. ResetForTests runs before and
// after so UI state does not leak between tests.
TEST(STRVectorTest, FillComboBoxReplacesTheItemsAndSelectsOnlyAGivenSelection) {
  ui::ResetForTests();
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "Owner", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr,
                             nullptr));
  CComboBox box;
  ASSERT_TRUE(box.Create(WS_CHILD | CBS_DROPDOWNLIST | CBS_HASSTRINGS, CRect(0, 0, 100, 100), &owner, 1));
  box.AddString("old");
  const STRVector texts = {CString("S235"), CString("S355"), CString("S460")};
  texts.FillComboBox(&box, 1);
  EXPECT_EQ(ComboTexts(box), (std::vector<std::string>{"S235", "S355", "S460"}));
  EXPECT_EQ(box.GetCurSel(), 1);
  texts.FillComboBox(&box, -1);  // emptied and filled again, nothing selected
  EXPECT_EQ(ComboTexts(box), (std::vector<std::string>{"S235", "S355", "S460"}));
  EXPECT_EQ(box.GetCurSel(), -1);
  texts.FillComboBox(nullptr, 0);
  CComboBox unmade;
  texts.FillComboBox(&unmade, 0);
  owner.DestroyWindow();
  ui::ResetForTests();
}

}  // namespace
