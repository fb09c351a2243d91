/*
 * Tests how position data exports its 2D and 3D graphics next to the output file, and how it
 * highlights a graph element. GraphExportName and GraphExportFolder derive the picture name and
 * folder from the output path. ExportingData stands in for real position data: its Draw2D and
 * Draw3D hooks record their argument and draw one shape into the fixture's recording graphs. The
 * fixture saves an empty position file under Proj, and it changes the current folder so that any
 * stray relative write would show up there.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/BaseData.h"
#include "platform/qxdom/qxdom.h"
#include "platform/win/fileapi.h"
#include "framework/GraphicExport.h"
#include "tests/sketch/SketchTestSupport.h"
#include "tests/support/TempDir.h"

namespace {

using sketchtest::Calls;

TEST(GraphicExportName, FromTheOutputPath) {
  struct Case {
    const char* rule;
    const char* rtfPath;
    const char* name;
    const char* folder;
  } cases[] = {
      {"the name up to its first dot plus the suffix", "c:\\proj\\pos1.rtf", "pos12D.emf", "c:\\proj\\"},
      {"a path without a folder", "pos1.rtf", "pos12D.emf", ""},
      {"several dots: up to the first", "c:\\proj\\pos.1.rtf", "pos2D.emf", "c:\\proj\\"},
      {"'/' separates like '\\'", "c:/proj/sub\\pos1.rtf", "pos12D.emf", "c:\\proj\\sub\\"},
      {"a dotted folder does not cut the name", "c:\\a.b\\pos1.rtf", "pos12D.emf", "c:\\a.b\\"},
      {"no path: no name", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    EXPECT_EQ(GraphExportName(c.rtfPath, "2D.emf"), c.name);
    EXPECT_EQ(GraphExportFolder(c.rtfPath), c.folder);
  }
}

// Position data whose redraw hooks draw one line and count their calls.
class ExportingData : public CBaseData {
 public:
  // Plausibility always passes, so only the redraw hooks and the export itself are under test.
  BOOL CheckPlausibility(CStringArray&, int) override { return TRUE; }
  void Draw2D(int arg) override {
    hooks += "2D(" + std::to_string(arg) + ")";
    if (graph2) graph2->DrawLine(0, 0, 10, 5);
  }
  void Draw3D(int arg) override {
    hooks += "3D(" + std::to_string(arg) + ")";
    const float line[6] = {0, 0, 0, 1, 1, 1};
    if (graph3) graph3->DrawPolyline(2, line);
  }
  std::string hooks;
  CPlotvane2D* graph2 = nullptr;
  CPlotvane3D* graph3 = nullptr;
};

class GraphicExport : public sketchtest::SketchTest {
 protected:
  GraphicExport() {
    dir_.MakeFolder("Proj");
    doc_ = QXDOM_CreateDoc("");
    // The saved position file gives the data a path, and the output folder and the "pos1" names
    // are derived from it.
    EXPECT_TRUE(QXDOM_SaveDocAs(doc_, dir_.Win("Proj\\Pos1.qxx").c_str()));
    data_.m_hDoc = doc_;
    data_.graph2 = &g2;
    data_.graph3 = &g3;
    // The files must not land in the process's current folder.
    EXPECT_TRUE(SetCurrentDirectory(cwd_.Win().c_str()));
  }
  ~GraphicExport() override {
    // m_hDoc is cleared before the document is closed, so data_, which is destroyed after this
    // body runs, does not keep a closed handle.
    data_.m_hDoc = nullptr;
    QXDOM_CloseDoc(doc_);
  }

  quvotest::TempDir dir_{"quvo-export"};
  quvotest::TempDir cwd_{"quvo-export-cwd"};
  HQXDOC doc_ = nullptr;
  ExportingData data_;
};

TEST_F(GraphicExport, SavesBesideTheOutputFileAndReturnsTheBareName) {
  const CString folder = GraphExportFolder(data_.GetRtfPath());
  EXPECT_EQ(data_.ExportGraph2D(&g2, true), "pos12D.emf");
  EXPECT_EQ(data_.ExportGraph3D(&g3, true), "pos13D.bmp");
  // Each export first redraws through its hook with argument 0, 2D before 3D as called.
  EXPECT_EQ(data_.hooks, "2D(0)3D(0)");
  // Drawn by the hook, then saved under the output folder.
  EXPECT_EQ(Calls2D(), (Calls{"DrawLine(0,0,10,5)", "SaveMetafile(\"" + std::string(folder) + "pos12D.emf\")"}));
  EXPECT_EQ(Calls3D().back(), "SaveBitmap(\"" + std::string(folder) + "pos13D.bmp\")");
  // The expected names are lower case even though the position file is "Pos1.qxx"; they are read
  // back under Proj in lower case too.
  EXPECT_TRUE(cwd_.Names().empty());
  // The files themselves: an enhanced metafile (" EMF" signature of its header) and a bitmap ("BM").
  const std::string emf = dir_.Read("Proj/pos12D.emf"), bmp = dir_.Read("Proj/pos13D.bmp");
  ASSERT_GT(emf.size(), 44u);
  EXPECT_EQ(emf.substr(40, 4), " EMF");
  EXPECT_EQ(bmp.substr(0, 2), "BM");
}

TEST_F(GraphicExport, AFileThatCannotBeWrittenGivesNoName) {
  // A folder stands where the picture should go.
  dir_.MakeFolder("Proj/pos12D.emf");
  // The save fails on the folder, and the export then gives an empty name instead of the would-be
  // file name.
  EXPECT_EQ(data_.ExportGraph2D(&g2, true), "");
}

// Export off, a null graph or a missing position document each give "" without calling a hook or
// drawing.
TEST_F(GraphicExport, NothingWithExportOffOrWithoutAGraph) {
  EXPECT_EQ(data_.ExportGraph2D(&g2, false), "");
  EXPECT_EQ(data_.ExportGraph3D(&g3, false), "");
  EXPECT_EQ(data_.ExportGraph2D(nullptr, true), "");
  EXPECT_EQ(data_.ExportGraph3D(nullptr, true), "");
  data_.m_hDoc = nullptr;  // no position file: no output path
  EXPECT_EQ(data_.ExportGraph2D(&g2, true), "");
  EXPECT_EQ(data_.hooks, "");
  EXPECT_TRUE(Calls2D().empty());
  EXPECT_TRUE(Calls3D().empty());
}

TEST_F(GraphicExport, HighlightRestoresTheElementMarkedBefore) {
  struct Step {
    int element;
    bool filled;
    int colour;
    Calls expected;
  };
  struct Case {
    const char* rule;
    std::vector<Step> steps;
    int remembered;
  } cases[] = {
      {"5 then 7: 5 gets its colour back, then 7 turns red",
       {{5, true, 0x112233, {"SetElementPen(5,4210880,1,0)"}},
        {7, false, 0x445566, {"SetElementPen(5,1122867,0,0)", "SetElementPen(7,4210880,1,3)"}}},
       7},
      {"0 after 5 restores 5, and again on a second 0",
       {{5, false, 0x112233, {"SetElementPen(5,4210880,1,3)"}},
        {0, true, 0, {"SetElementPen(5,1122867,0,3)"}},
        {0, true, 0, {"SetElementPen(5,1122867,0,3)"}}},
       5},
      {"0 with nothing marked does nothing", {{0, false, 0, {}}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    ExportingData data;
    for (const Step& s : c.steps) {
      Mark();
      data.HighlightGraphElement(&g2, s.element, s.filled, s.colour);
      EXPECT_EQ(Calls2D(), s.expected);
    }
    EXPECT_EQ(data.m_nMarkedElement, c.remembered);
    // A null graph changes nothing, not even m_nMarkedElement.
    data.HighlightGraphElement(nullptr, 9, true, 1);  // a null graph: nothing remembered
    EXPECT_EQ(data.m_nMarkedElement, c.remembered);
  }
}

}  // namespace
