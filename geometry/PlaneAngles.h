// Angles in a plane: the direction angle of two components that the whole library uses.
#pragma once

// The direction angle of (x, y) in [0, 2π), with exact comparisons against 0: (0, 0) gives 0, the vertical
// directions 1.5707963267948966 and 4.71238898038469.
double AngleXY(double x, double y);
