#include <gtest/gtest.h>

#include "formula/FingerPrint.h"

namespace {

TEST(FingerPrint, ZeroedAndComparedOverAllSixteenBytes) {
  CFingerPrint zero;
  EXPECT_TRUE(zero.IsZero());
  for (int i = 0; i < CFingerPrint::kSize; ++i) {
    CFingerPrint other;
    other.GetBuffer()[i] = 1;
    EXPECT_FALSE(other == zero) << i;
    EXPECT_TRUE(other != zero) << i;
    CFingerPrint copy(other.GetData());
    EXPECT_TRUE(copy == other);
  }
}

TEST(FingerPrint, OfElementsAndFiles) {
  HQXDOC a = QXDOM_CreateDoc("dummy");
  HQXDOC b = QXDOM_CreateDoc("dummy");
  HQXELEM ia = QXDOM_AddChildElement(QXDOM_GetRootElement(a), "input");
  HQXELEM ib = QXDOM_AddChildElement(QXDOM_GetRootElement(b), "input");
  QXDOM_SetDouble(ia, "x", 1.5);
  QXDOM_SetDouble(ib, "x", 1.5);

  CFingerPrint fa, fb;
  ASSERT_TRUE(fa.FromElement(ia));
  ASSERT_TRUE(fb.FromElement(ib));
  EXPECT_FALSE(fa.IsZero());
  EXPECT_TRUE(fa == fb);
  QXDOM_SetDouble(ib, "x", 1.25);
  ASSERT_TRUE(fb.FromElement(ib));
  EXPECT_TRUE(fa != fb);

  QXDOM_CloseDoc(b);
  EXPECT_FALSE(fb.FromElement(ib));  // a closed handle is refused
  EXPECT_TRUE(fb.IsZero());
  EXPECT_FALSE(fb.FromElement(nullptr));
  EXPECT_FALSE(fb.FromFile("C:\\no\\such\\folder\\x.qxx", winplat::FileKind::kPosition));
  EXPECT_TRUE(fb.IsZero());
  QXDOM_CloseDoc(a);
}

}  // namespace
