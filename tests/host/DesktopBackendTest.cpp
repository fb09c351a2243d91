// The desktop backend as the host loads it when a window is asked for: a missing library is named.
#include <gtest/gtest.h>

#include <string>

#include "host/DesktopBackend.h"
#include "platform/win/winplat_modules.h"

namespace {

TEST(DesktopBackend, AMissingLibraryIsNamedAndNothingRuns) {
  winplat::SetLibraryMissingForTests("platform_gtk", true);
  std::string why;
  EXPECT_FALSE(StartDesktopBackend(&why));
  winplat::SetLibraryMissingForTests("platform_gtk", false);
  EXPECT_EQ(why.rfind("cannot load the desktop backend libplatform_gtk.so: ", 0), 0u) << why;
  EXPECT_FALSE(DesktopBackendRunning());
  EXPECT_EQ(DesktopBackendPaintCount(), 0u);
}

}  // namespace
