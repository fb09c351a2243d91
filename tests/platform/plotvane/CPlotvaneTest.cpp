// The graph wrappers: a standalone model when never attached, the window's model while attached, a clear
// error once that window is gone, saving through mapped Windows paths.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/plotvane/CPlotvane2D.h"
#include "platform/plotvane/CPlotvane3D.h"
#include "platform/plotvane/PlotWindow.h"
#include "platform/ui/uiplat.h"

namespace {

using plotvane::ErrorCode;

// Tests CPlotvane2D and CPlotvane3D on top of the ui platform layer, which is reset before and
// after each test. A graph that is never attached draws into its own model, with a client size of
// 400 by 300 until changed. Once created as a window, the graph's Model() is the one ModelOf2D or
// ModelOf3D finds for that window, and the window's size overrides SetClientSize. CodeOf runs a
// call and returns the code of the plotvane::Error it throws, recording a failure if none is
// thrown.
ErrorCode CodeOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const plotvane::Error& e) {
    return e.code();
  }
  ADD_FAILURE() << "accepted";
  return ErrorCode::InvalidArgument;
}

class CPlotvaneTest : public testing::Test {
 protected:
  // Resetting on both sides keeps ui state from one test out of the next.
  void SetUp() override { ui::ResetForTests(); }
  void TearDown() override { ui::ResetForTests(); }
};

TEST_F(CPlotvaneTest, StandaloneGraphsKeepTheirOwnModelAndClientSize) {
  CPlotvane2D g2;
  int w = 0, h = 0;
  g2.GetClientSize(w, h);
  EXPECT_EQ(w, 400);
  EXPECT_EQ(h, 300);
  g2.SetClientSize(200, 100);
  g2.GetClientSize(w, h);
  EXPECT_EQ(w, 200);
  EXPECT_EQ(h, 100);
  g2.Model().EnableCallLog(true);
  // The call log prints values in decimal: 0xC04040 appears as 12599360 and TRUE as 1.
  g2.SetPen(0xC04040, 0, 3, TRUE);
  g2.DrawLine(0, 0, 2, 1);
  EXPECT_EQ(g2.Model().Elements().size(), 1u);
  EXPECT_EQ(g2.Model().Calls()[0].ToString(), "SetPen(12599360,0,3,1)");
  // The values start at 9 so that the checked ones must come from GetWorld; with no SetWorld, the
  // world reported is the box of the one line drawn.
  double x1 = 9, y1 = 9, x2 = 9, y2 = 9;
  g2.GetWorld(&x1, &y1, &x2, &y2);
  EXPECT_EQ(std::vector<double>({x1, y1, x2, y2}), std::vector<double>({0, 0, 2, 1}));

  CPlotvane3D g3;
  const float xy[] = {0, 0, 1, 0, 1, 1};
  // One outline of three 2D points gives 1.
  EXPECT_EQ(g3.AddOutline(3, xy), 1);
  const float tri[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  // One triangle of three xyz points is 9 floats, and GetTriangles must return the same
  // coordinates.
  ASSERT_EQ(g3.Triangulate(3, tri), 9);
  float out[9] = {};
  g3.GetTriangles(out);
  EXPECT_EQ(std::vector<float>(out, out + 9), std::vector<float>(tri, tri + 9));
}

TEST_F(CPlotvaneTest, CreatedGraphsOperateOnTheirWindowsModel) {
  CWnd parent;
  // A popup parent to hold both graphs as child windows with their own ids.
  ASSERT_TRUE(parent.CreateEx(0, "STATIC", "", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr));
  CPlotvane2D g2;
  CPlotvane3D g3;
  ASSERT_TRUE(g2.Create(WS_VISIBLE, CRect(0, 0, 240, 120), &parent, 11522));
  ASSERT_TRUE(g3.Create(WS_VISIBLE, CRect(0, 120, 100, 200), &parent, 11523));
  EXPECT_EQ(&g2.Model(), plotvane::ModelOf2D(g2.m_hWnd));
  EXPECT_EQ(&g3.Model(), plotvane::ModelOf3D(g3.m_hWnd));
  g2.SetClientSize(10, 10);  // the window's size counts while attached
  int w = 0, h = 0;
  g2.GetClientSize(w, h);
  EXPECT_EQ(w, 240);
  EXPECT_EQ(h, 120);
  g2.DrawRectangle(0, 0, 1, 1);
  EXPECT_EQ(plotvane::ModelOf2D(g2.m_hWnd)->Elements().size(), 1u);
  g3.SetBackground(0x00FF00);
  EXPECT_EQ(plotvane::ModelOf3D(g3.m_hWnd)->Background(), 0x00FF00);

  CPlotvane2D other;  // attached to a window of another class
  ASSERT_TRUE(other.CreateEx(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  // A window of another class has no graph model behind it, so drawing throws InvalidArgument.
  EXPECT_EQ(CodeOf([&] { other.DrawLine(0, 0, 1, 1); }), ErrorCode::InvalidArgument);
}

TEST_F(CPlotvaneTest, SavingNeedsAPathThatMapsToAFile) {
  CPlotvane2D g2;
  CPlotvane3D g3;
  // Neither an empty nor a null path can map to a file; both give FileError.
  EXPECT_EQ(CodeOf([&] { g2.SaveMetafile(""); }), ErrorCode::FileError);
  EXPECT_EQ(CodeOf([&] { g2.SaveMetafile(nullptr); }), ErrorCode::FileError);
  EXPECT_EQ(CodeOf([&] { g3.SaveBitmap(""); }), ErrorCode::FileError);
}

TEST_F(CPlotvaneTest, AGraphWhoseWindowIsGoneThrowsOnEveryOperation) {
  CPlotvane2D g2;
  CPlotvane3D g3;
  ASSERT_TRUE(g2.CreateEx(0, "STATIC", "", WS_POPUP, 0, 0, 100, 50, nullptr, nullptr));
  ASSERT_TRUE(g3.CreateEx(0, "STATIC", "", WS_POPUP, 0, 0, 100, 50, nullptr, nullptr));
  // The C++ objects outlive their windows, so every call after this must throw WindowGone.
  ASSERT_TRUE(g2.DestroyWindow());
  ASSERT_TRUE(g3.DestroyWindow());
  const float p[] = {0, 0, 0};
  const std::function<void()> calls[] = {
      [&] { g2.Clear(); },
      [&] { g2.DrawLine(0, 0, 1, 1); },
      [&] { g2.GetTextWidth(1, "a"); },
      [&] { g2.GetWorld(nullptr, nullptr, nullptr, nullptr); },
      [&] { g2.SaveMetafile("C:\\tmp\\2D.emf"); },
      [&] { g2.Model(); },
      [&] { g3.Clear(); },
      [&] { g3.DrawText(p, "a"); },
      [&] { g3.Triangulate(0, nullptr); },
      [&] { g3.SaveBitmap("C:\\tmp\\3D.bmp"); },
  };
  for (const auto& call : calls) EXPECT_EQ(CodeOf(call), ErrorCode::WindowGone);
}

}  // namespace
