// The axis-tick rule of the result diagrams and a force arrow with a red fill.
#pragma once

#include "platform/mfc/CArray.h"

class CPlotvane2D;

// Fills ticks with values i * step covering [lower, upper]: step starts at 10^trunc(log10(upper - lower))
// and is halved until the range holds at least count steps. A range below 1e-8, an upper bound below the lower
// one or a bound that is not finite gives the single tick lower (none when lower is not finite either).
// Counts above 1000 are taken as 1000; the list holds at most max(2 * count, 10) + 3 ticks.
void AxisTicks(double lower, double upper, int count, CArray<double, double>* ticks);

// A force arrow at (x, y) of the given length along angleDeg (degrees), drawn filled red, then outlined
// black. Kind kNoForceSymbol or a null graph draws nothing; the kind picks the arrow's anchor: 0 for kind 1,
// -1 for kind 2, 1 for any other.
inline constexpr int kNoForceSymbol = 0;
void DrawForceSymbol(CPlotvane2D* wnd, double x, double y, double length, int kind, double angleDeg);
