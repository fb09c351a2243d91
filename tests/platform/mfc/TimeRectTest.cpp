/*
 * Tests CTime's fields, conversions, formatting and arithmetic, CTimeSpan, the layer clock, and
 * CRect's geometry and set operations. Setting TZ to UTC makes local and GMT results equal, so
 * expected strings are written as plain times.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "platform/mfc/afx.h"
#include "platform/win/winplat_clock.h"

namespace {

// Local time is UTC in these tests (each test runs in its own process under ctest).
class TimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // tzset must follow so the C library reads the new TZ before any local conversion.
    setenv("TZ", "UTC", 1);
    tzset();
  }
};

TEST_F(TimeTest, PartsAndFileTimes) {
  CTime t(2024, 3, 5, 7, 8, 9);
  EXPECT_EQ(t.GetTime(), 1709622489);
  EXPECT_EQ(t.GetYear(), 2024);
  EXPECT_EQ(t.GetMonth(), 3);
  EXPECT_EQ(t.GetDay(), 5);
  EXPECT_EQ(t.GetHour(), 7);
  EXPECT_EQ(t.GetMinute(), 8);
  EXPECT_EQ(t.GetSecond(), 9);
  // CTime counts Sunday as 1, so Tuesday is 3; the SYSTEMTIME field below counts from 0 and gives
  // 2.
  EXPECT_EQ(t.GetDayOfWeek(), 3);  // Tuesday
  FILETIME ft;
  ASSERT_TRUE(t.GetAsFileTime(ft));
  EXPECT_EQ(CTime(ft), t);
  SYSTEMTIME st;
  ASSERT_TRUE(t.GetAsSystemTime(st));
  EXPECT_EQ(st.wYear, 2024);
  EXPECT_EQ(st.wDayOfWeek, 2);
  EXPECT_EQ(CTime(st), t);
  st.wYear = 1800;
  // A year outside CTime's range converts to time 0 instead of throwing.
  EXPECT_EQ(CTime(st).GetTime(), 0);
  bool refused = false;
  try {
    CTime bad(2024, 13, 1, 0, 0, 0);
  } catch (CInvalidArgException* e) {
    refused = true;
    e->Delete();
  }
  EXPECT_TRUE(refused);
}

TEST_F(TimeTest, Format) {
  CTime t(2024, 3, 5, 7, 8, 9);
  struct Case {
    const char* format;
    const char* expected;
  } cases[] = {
      {"%d.%m.%Y %H:%M:%S", "05.03.2024 07:08:09"},
      {"%#d.%#m.%y", "5.3.24"},
      {"%A %a %B %b %j %p", "Tuesday Tue March Mar 065 AM"},
      {"%c", "03/05/24 07:08:09"},
      {"%x|%X", "03/05/24|07:08:09"},
      {"%#x", "Tuesday, March 5, 2024"},
      {"100%% %", "100% %"},
  };
  // "%#" drops leading zeros, %j for 5 March 2024 is 31+29+5 = 65, and a lone "%" at the end is
  // kept as it is.
  for (const Case& c : cases) EXPECT_EQ(t.Format(c.format), c.expected) << c.format;
  // With TZ set to UTC, GMT formatting shows the same hour as local formatting.
  EXPECT_EQ(t.FormatGmt("%H:%M"), "07:08");
}

TEST_F(TimeTest, SpansAndArithmetic) {
  CTime a(2024, 2, 28, 23, 0, 0);
  CTimeSpan span(1, 2, 3, 4);
  CTime b = a + span;
  // 2024 is a leap year, so 23:00 on 28 February plus one day is 29 February, and 2:03:04 more
  // gives 1 March 01:03:04.
  EXPECT_EQ(b.Format("%Y-%m-%d %H:%M:%S"), "2024-03-01 01:03:04");  // leap day crossed
  CTimeSpan back = b - a;
  EXPECT_EQ(back, span);
  EXPECT_EQ(back.GetDays(), 1);
  EXPECT_EQ(back.GetHours(), 2);
  // GetHours gives the hours beyond whole days, GetTotalHours all of them: 24 + 2 = 26.
  EXPECT_EQ(back.GetTotalHours(), 26);
  EXPECT_EQ(back.GetTotalMinutes(), 26 * 60 + 3);
  EXPECT_EQ(back.GetSeconds(), 4);
  EXPECT_EQ(back.Format("%D days %H:%M:%S"), "1 days 02:03:04");
  EXPECT_TRUE(a < b);
  b -= span;
  EXPECT_EQ(a, b);
}

TEST_F(TimeTest, CurrentTimeFollowsTheLayerClock) {
  winplat::SetClockForTests(1700000000123LL);
  // The layer clock counts milliseconds; the 123 are dropped.
  EXPECT_EQ(CTime::GetCurrentTime().GetTime(), 1700000000);
}

TEST(CRect, Operations) {
  CRect r(10, 20, 110, 70);
  EXPECT_EQ(r.Width(), 100);
  EXPECT_EQ(r.Height(), 50);
  EXPECT_EQ(r.Size(), CSize(100, 50));
  // The centre is (10+110)/2 = 60 and (20+70)/2 = 45.
  EXPECT_EQ(r.CenterPoint(), CPoint(60, 45));
  EXPECT_EQ(r.TopLeft(), CPoint(10, 20));
  r.BottomRight() = CPoint(120, 80);
  EXPECT_EQ(r, CRect(10, 20, 120, 80));
  EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
  EXPECT_FALSE(r.PtInRect(CPoint(120, 50)));  // the right edge is outside

  CRect inflated = r;
  inflated.InflateRect(5, 10);
  // Each side moves outward: left 10-5, top 20-10, right 120+5, bottom 80+10.
  EXPECT_EQ(inflated, CRect(5, 10, 125, 90));
  inflated.DeflateRect(5, 10, 5, 10);
  EXPECT_EQ(inflated, r);
  inflated.OffsetRect(-10, -20);
  EXPECT_EQ(inflated, CRect(0, 0, 110, 60));
  inflated += CPoint(1, 1);
  inflated -= CSize(1, 1);
  // Adding a point and subtracting a size of the same amount leave the rect where it was.
  EXPECT_EQ(inflated, CRect(0, 0, 110, 60));

  CRect flipped(50, 40, 10, 0);
  // Right lies left of left, so the rect is empty until normalized.
  EXPECT_TRUE(flipped.IsRectEmpty());
  flipped.NormalizeRect();
  EXPECT_EQ(flipped, CRect(10, 0, 50, 40));

  EXPECT_EQ(CRect(0, 0, 10, 10) & CRect(5, 5, 20, 20), CRect(5, 5, 10, 10));
  EXPECT_EQ(CRect(0, 0, 10, 10) | CRect(5, 5, 20, 20), CRect(0, 0, 20, 20));
  CRect apart;
  EXPECT_FALSE(apart.IntersectRect(CRect(0, 0, 5, 5), CRect(6, 6, 9, 9)));
  // With no overlap the result is set to all zeros and FALSE is returned.
  EXPECT_TRUE(apart.IsRectNull());
  CRect withEmpty;
  EXPECT_TRUE(withEmpty.UnionRect(CRect(0, 0, 0, 0), CRect(1, 2, 3, 4)));  // an empty one is ignored
  EXPECT_EQ(withEmpty, CRect(1, 2, 3, 4));
  CRect self(0, 0, 10, 10);
  self &= CRect(2, 2, 30, 30);
  EXPECT_EQ(self, CRect(2, 2, 10, 10));
  // RGB puts red in the low byte and blue in the third.
  EXPECT_EQ(RGB(1, 2, 3), 0x030201u);
}

}  // namespace
