// Velt: the profile calculator. It reads the profile export of a steel profile from a document of the
// document store and adds the section values to the document's root.
//
// The catalogue finds it by name: LoadLibrary("Velt.dll"), GetProcAddress(module, "Velt"). The calculator
// is linked into the image that holds this layer; VELT_RegisterModule makes "Velt.dll" a name of that image
// (platform/win/winplat_modules.h), so the module's start-up calls it once. Without it the look-up fails
// with ERROR_MOD_NOT_FOUND, the caller's sign that the calculator is missing.
//
// The document (the catalogue creates it as "velt.qxx"):
//   root
//     input
//       profile
//         velt        the profile export, all lengths in cm:
//                     "profName", "DBPath", "folder" (strings, not read);
//                     "A", "Ito", "Itg", "y0", "z0", "Ayy", "Ayz", "Azz", "Ayw", "Azw", "Aww", "phi", "ym", "zm",
//                     "Byy", "Bzz", "Bww" (doubles; only Ito + Itg is read, see It below);
//                     "Ptyp" (double, the profile type, VeltProfileType);
//                     "hs", "ts", "bo", "to", "bu", "tu" (doubles: the clear web height between the flanges,
//                     the web thickness, width and thickness of the upper and of the lower flange);
//                     children "blech" with doubles "r0" to "r3" (radii of the thin-walled elements);
//                     optional string "grade": the steel grade ("S235" to "S460", a suffix such as "J2" or
//                     "N" is allowed); S235 when it is missing or empty.
//     result          written by the calculator (every earlier "result" is deleted first), doubles:
//                     "A" cm², "Iy", "Iz" cm⁴, "Wy", "Wz" cm³, "bo", "bu", "h", "to", "tu", "s" mm, "It" cm⁴,
//                     "Mply", "Mplz" kNm, "Npl", "Qply", "Qplz" kN.
// y is the horizontal axis (bending about y is the strong direction of an I-section), z the vertical one;
// the values refer to axes through the centroid parallel to the profile's sides (for angles: the legs).
//
// The section values come from the dimensions alone: the outline (straight sides and tangent arcs of the
// radii) is integrated in closed form. The largest radius of the "blech" children is the root radius; for
// channels and angles the smallest non-zero radius below it is the toe radius (none when all are equal).
// It is Ito + Itg of the export when that sum is positive (the catalogue's value); otherwise rolled sections (a
// root radius given) use the closed forms of platform/nimb, NIMB_RolledITorsion and NIMB_RolledUTorsion for
// I-sections and channels with equal flanges, NIMB_RolledLTorsion for angles; other sections the sum of b t³/3
// of their plates.
//
// Plastic values after EN 1993-1-1 with gamma_M0 = 1.0: Npl = A fy, Mpl = Wpl fy, Qpl = Av fy / sqrt(3).
// fy from EN 1993-1-1 Table 3.1 by the grade and the largest plate thickness (t <= 40 mm, 40 < t <= 80 mm).
// Shear areas: I-sections Av,z = A - bo to - bu tu + (s + 2 r)(to + tu)/2 (= A - 2 b tf + (tw + 2 r) tf for
// rolled sections), channels Av,z = A - bo to - bu tu + (s + r)(to + tu)/2; both Av,y = A - hs s; angles the
// leg parallel to the force, Av,z = h ts and Av,y = bo to.
//
// Rules that depend on a dimension (a channel's flange slope by its height, fy by the thickness, the closed form
// of It for equal flanges) count lengths within 1e-4 mm as equal, so the rounding noise of the exported cm
// values cannot move a profile across a bound.
#pragma once

#include <string>
#include <vector>

#include "platform/qxdom/qxdom.h"

// "Ptyp" of the profile export: the shape record's type of the cross-section library.
enum VeltProfileType {
  // I and H sections with parallel flanges centred on the web: h = hs + to + tu (a mono-symmetric section
  // when the flanges differ); rolled sections carry their root radius.
  VELT_TYPE_I = 0,
  // Channels (flanges on one side of the web): h = hs + to + tu, bu/tu default to bo/to. to and tu are the
  // flange thicknesses halfway between the web and the tips. A channel with a toe radius is a rolled channel
  // with sloped inner flange faces (8 % up to h = 300 mm, 5 % above, as DIN 1026-1); without one its flanges
  // are parallel.
  VELT_TYPE_CHANNEL = 1,
  // Angles: bo and to the horizontal leg, ts the thickness of the vertical leg (to defaults to it), hs its
  // height above the horizontal leg, so h = hs + to.
  VELT_TYPE_ANGLE = 5,
};

// What Velt returns. Only VELT_OK writes a "result" element.
enum VeltReturnCode {
  VELT_OK = 0,
  VELT_NO_DOCUMENT = 1,   // the handle names no document
  VELT_NO_INPUT = 2,      // the document has no "input\profile\velt" element
  VELT_BAD_TYPE = 3,      // "Ptyp" names a shape the calculator does not know
  VELT_BAD_DIMENSIONS = 4,  // a dimension is missing, not positive or does not fit the others
  VELT_BAD_GRADE = 5,     // "grade" names no steel of EN 1993-1-1 Table 3.1
  VELT_TOO_THICK = 6,     // a plate is thicker than 80 mm, beyond Table 3.1
};

// The entry point. flag is reserved (callers pass 0).
extern "C" int Velt(HQXDOC doc, int flag);
typedef int (*VELT_ENTRY)(HQXDOC doc, int flag);

// Makes "Velt.dll" a name of the image that holds the calculator.
void VELT_RegisterModule();
// The message of the last call of Velt on this thread that did not return VELT_OK; empty after success.
std::string VELT_GetLastMessage();

namespace velt {

// The profile export's values (lengths in cm, as the export holds them).
struct ProfileInput {
  int type = VELT_TYPE_I;
  double hs = 0, ts = 0, bo = 0, to = 0, bu = 0, tu = 0;
  std::vector<double> radii;  // every r0..r3 of the "blech" children
  double torsion = 0;         // Ito + Itg, cm⁴
  std::string grade;          // empty: S235
};

// The "result" values in their units, and what they were computed from.
struct SectionValues {
  double A = 0, Iy = 0, Iz = 0, Wy = 0, Wz = 0;
  double bo = 0, bu = 0, h = 0, to = 0, tu = 0, s = 0;
  double It = 0, Mply = 0, Mplz = 0, Npl = 0, Qply = 0, Qplz = 0;
  double Wply = 0, Wplz = 0;  // cm³
  double Avy = 0, Avz = 0;    // cm²
  double fy = 0;              // N/mm²
};

// VELT_OK and the values, or a return code and a message.
int Calculate(const ProfileInput& input, SectionValues& values, std::string& message);

// fy of EN 1993-1-1 Table 3.1 for a grade ("S355", "S355J2", ...) and a thickness in mm; 0 when the grade is
// unknown or the thickness lies outside 0 < t <= 80 mm.
double YieldStrength(const std::string& grade, double thickness);

}  // namespace velt
