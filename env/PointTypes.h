// The plain 2D and 3D point records shared from the environment helpers up to the geometry library and the
// sketches. Value types, copied by value.
#pragma once

// The tolerance every XYZ built from coordinates carries.
inline constexpr double kXYZTolerance = 0.0001;

struct XY {
  double x = 0.0;
  double y = 0.0;
};

// A 3D point with the tolerance that comparisons of it use.
struct XYZ {
  double tolerance = kXYZTolerance;
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};
