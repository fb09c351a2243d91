#include "platform/velt/velt.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/nimb/nimb.h"
#include "platform/velt/detail/Outline.h"
#include "platform/win/winplat_modules.h"

using velt::detail::Axis;
using velt::detail::Boundary;
using velt::detail::Corner;
using velt::detail::Moments;

namespace velt {

namespace {

thread_local std::string t_lastMessage;

// EN 1993-1-1:2005+AC:2009 Table 3.1, nominal fy in N/mm² for t <= 40 mm and 40 mm < t <= 80 mm. S235, S275,
// S355 and S450 are the rows of EN 10025-2; S420 and S460 those of EN 10025-3 (N/NL).
struct GradeRow {
  const char* name;
  double fy40;
  double fy80;
};
constexpr GradeRow kGrades[] = {
    {"S235", 235, 215}, {"S275", 275, 255}, {"S355", 355, 335},
    {"S420", 420, 390}, {"S450", 440, 410}, {"S460", 460, 430},
};

bool Positive(double v) { return std::isfinite(v) && v > 0; }

// The export holds lengths in cm that are scaled and summed here, so a dimension carries rounding noise (the
// height of a channel 300 mm high comes out as 300.00000000000006 mm). Every rule that depends on a dimension
// compares through this: lengths within a tenth of a micrometre are equal. -1, 0 or 1 as a < b, a = b, a > b.
int CompareLengths(double a, double b) {
  constexpr double kTolerance = 1e-4;  // mm
  if (std::fabs(a - b) <= kTolerance) return 0;
  return a < b ? -1 : 1;
}

// The profile's plates in mm. h the total height, hw the clear web height (the export's hs), s the web (the
// vertical leg of an angle), bo/to and bu/tu the flanges (the horizontal leg of an angle is bo/to), r1 the
// root and r2 the toe radius, slope the change of a channel flange's thickness per length.
struct Plates {
  double h = 0, hw = 0, s = 0, bo = 0, to = 0, bu = 0, tu = 0, r1 = 0, r2 = 0, slope = 0;
};

Plates PlatesOf(const ProfileInput& in) {
  Plates p;
  p.hw = in.hs * 10;
  p.s = in.ts * 10;
  p.bo = in.bo * 10;
  p.to = in.to * 10;
  p.bu = in.bu * 10;
  p.tu = in.tu * 10;
  for (double r : in.radii) {
    if (Positive(r)) p.r1 = std::max(p.r1, r * 10);
  }
  if (in.type != VELT_TYPE_I) {
    for (double r : in.radii) {
      if (Positive(r) && r * 10 < p.r1 && (p.r2 == 0 || r * 10 < p.r2)) p.r2 = r * 10;
    }
  }
  switch (in.type) {
    case VELT_TYPE_CHANNEL:
      if (!Positive(p.bu)) p.bu = p.bo;
      if (!Positive(p.tu)) p.tu = p.to;
      p.h = p.hw + p.to + p.tu;
      if (p.r2 > 0) p.slope = CompareLengths(p.h, 300) <= 0 ? 0.08 : 0.05;
      break;
    case VELT_TYPE_ANGLE:
      if (!Positive(p.to)) p.to = p.s;
      p.bu = p.tu = 0;
      p.h = p.hw + p.to;
      break;
    default:
      p.h = p.hw + p.to + p.tu;
      break;
  }
  return p;
}

// The outline in mm, counterclockwise, with y to the right and z up.
bool MakeOutline(int type, const Plates& p, std::vector<Corner>& corners, std::string& message) {
  const double h = p.h, s = p.s, bo = p.bo, to = p.to, bu = p.bu, tu = p.tu, r1 = p.r1, r2 = p.r2;
  switch (type) {
    case VELT_TYPE_I:
      if (!Positive(p.hw) || !Positive(s) || !Positive(bo) || !Positive(to) || !Positive(bu) || !Positive(tu) ||
          s >= bo || s >= bu) {
        message = "the I-section needs hs, ts, bo, to, bu, tu > 0 and ts < bo, bu";
        return false;
      }
      corners = {{-bu / 2, 0, 0},      {bu / 2, 0, 0},      {bu / 2, tu, 0},     {s / 2, tu, r1},
                 {s / 2, h - to, r1},  {bo / 2, h - to, 0}, {bo / 2, h, 0},      {-bo / 2, h, 0},
                 {-bo / 2, h - to, 0}, {-s / 2, h - to, r1}, {-s / 2, tu, r1},   {-bu / 2, tu, 0}};
      return true;
    case VELT_TYPE_CHANNEL: {
      if (!Positive(p.hw) || !Positive(s) || !Positive(bo) || !Positive(to) || s >= bo || s >= bu) {
        message = "the channel needs hs, ts, bo, to > 0 and ts < bo, bu";
        return false;
      }
      // to and tu are the flanges' thicknesses halfway between the web and the tips.
      auto lower = [&](double y) { return tu + p.slope * ((s + bu) / 2 - y); };
      auto upper = [&](double y) { return h - to - p.slope * ((s + bo) / 2 - y); };
      if (!(lower(bu) > 0) || !(upper(bo) < h) || !(lower(s) < upper(s))) {
        message = "the channel's sloped flanges do not fit its height";
        return false;
      }
      corners = {{0, 0, 0},         {bu, 0, 0},         {bu, lower(bu), r2}, {s, lower(s), r1},
                 {s, upper(s), r1}, {bo, upper(bo), r2}, {bo, h, 0},         {0, h, 0}};
      return true;
    }
    case VELT_TYPE_ANGLE:
      if (!Positive(p.hw) || !Positive(s) || !Positive(bo) || s >= bo) {
        message = "the angle needs hs, ts, bo > 0 and ts < bo";
        return false;
      }
      corners = {{0, 0, 0}, {bo, 0, 0}, {bo, to, r2}, {s, to, r1}, {s, h, r2}, {0, h, 0}};
      return true;
    default:
      return false;
  }
}

// Rolled sections (with a root radius; I-sections and channels with equal flanges) take the closed forms of the
// cross-section library, others the sum of their plates' b t³/3.
double TorsionConstant(int type, const Plates& p) {
  const double s3 = p.s * p.s * p.s;
  const bool rolled = p.r1 > 0;
  if (type == VELT_TYPE_ANGLE) {
    if (rolled) return NIMB_RolledLTorsion(p.h, p.bo, p.s, p.to, p.r1);
    return (p.bo * p.to * p.to * p.to + (p.h - p.to) * s3) / 3;
  }
  const double plates = (p.bo * p.to * p.to * p.to + p.bu * p.tu * p.tu * p.tu + p.hw * s3) / 3;
  if (!rolled || CompareLengths(p.bo, p.bu) != 0 || CompareLengths(p.to, p.tu) != 0) return plates;
  if (type == VELT_TYPE_CHANNEL) return NIMB_RolledUTorsion(p.h, p.bo, p.s, p.to, p.slope, p.r1);
  return NIMB_RolledITorsion(p.bo, p.to, p.s, p.hw, p.r1);
}

}  // namespace

double YieldStrength(const std::string& grade, double thickness) {
  std::string name = grade.empty() ? "S235" : grade;
  if (name.size() < 4) return 0;
  if (name.size() > 4 && std::isdigit(static_cast<unsigned char>(name[4]))) return 0;
  name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  for (const GradeRow& row : kGrades) {
    if (name.compare(0, 4, row.name) != 0) continue;
    if (!(thickness > 0) || CompareLengths(thickness, 80) > 0) return 0;
    return CompareLengths(thickness, 40) <= 0 ? row.fy40 : row.fy80;
  }
  return 0;
}

int Calculate(const ProfileInput& in, SectionValues& v, std::string& message) {
  v = SectionValues();
  message.clear();
  if (in.type != VELT_TYPE_I && in.type != VELT_TYPE_CHANNEL && in.type != VELT_TYPE_ANGLE) {
    message = "profile type " + std::to_string(in.type) + " is not supported";
    return VELT_BAD_TYPE;
  }
  const Plates p = PlatesOf(in);
  std::vector<Corner> corners;
  Boundary outline;
  std::string why;
  if (!MakeOutline(in.type, p, corners, why) || !detail::RoundCorners(corners, outline, why)) {
    message = "no section values: " + why;
    return VELT_BAD_DIMENSIONS;
  }
  const Moments m = detail::Integrate(outline);
  if (!(m.area > 0)) {
    message = "no section values: the outline encloses no area";
    return VELT_BAD_DIMENSIONS;
  }

  const double thickest = std::max({p.s, p.to, p.tu});
  const std::string grade = in.grade.empty() ? "S235" : in.grade;
  const double fy = YieldStrength(grade, thickest);
  if (fy == 0) {
    if (YieldStrength(grade, 40) == 0) {
      message = "no section values: the steel grade \"" + grade + "\" is not in EN 1993-1-1 Table 3.1";
      return VELT_BAD_GRADE;
    }
    char text[96];
    std::snprintf(text, sizeof text, "no section values: a plate of %.1f mm is thicker than 80 mm", thickest);
    message = text;
    return VELT_TOO_THICK;
  }

  const double yc = m.sy / m.area, zc = m.sz / m.area;
  const double iy = m.zz - m.area * zc * zc;
  const double iz = m.yy - m.area * yc * yc;
  double ylo = 0, yhi = 0, zlo = 0, zhi = 0;
  detail::Extent(outline, Axis::Y, ylo, yhi);
  detail::Extent(outline, Axis::Z, zlo, zhi);
  const double wply = detail::PlasticModulus(outline, Axis::Z);
  const double wplz = detail::PlasticModulus(outline, Axis::Y);

  double avy = 0, avz = 0;
  switch (in.type) {
    case VELT_TYPE_I:
      avz = m.area - p.bo * p.to - p.bu * p.tu + (p.s + 2 * p.r1) * (p.to + p.tu) / 2;
      avy = m.area - p.hw * p.s;
      break;
    case VELT_TYPE_CHANNEL:
      avz = m.area - p.bo * p.to - p.bu * p.tu + (p.s + p.r1) * (p.to + p.tu) / 2;
      avy = m.area - p.hw * p.s;
      break;
    default:
      avz = p.h * p.s;
      avy = p.bo * p.to;
      break;
  }

  const double torsion = in.torsion > 0 ? in.torsion * 1e4 : TorsionConstant(in.type, p);
  const double root3 = std::sqrt(3.0);
  v.A = m.area / 100;
  v.Iy = iy / 1e4;
  v.Iz = iz / 1e4;
  v.Wy = iy / std::max(zhi - zc, zc - zlo) / 1e3;
  v.Wz = iz / std::max(yhi - yc, yc - ylo) / 1e3;
  v.h = p.h;
  v.s = p.s;
  v.bo = p.bo;
  v.to = p.to;
  v.bu = p.bu;
  v.tu = p.tu;
  v.It = torsion / 1e4;
  v.Wply = wply / 1e3;
  v.Wplz = wplz / 1e3;
  v.Avy = avy / 100;
  v.Avz = avz / 100;
  v.fy = fy;
  v.Npl = m.area * fy / 1e3;
  v.Mply = wply * fy / 1e6;
  v.Mplz = wplz * fy / 1e6;
  v.Qply = avy * fy / root3 / 1e3;
  v.Qplz = avz * fy / root3 / 1e3;
  return VELT_OK;
}

}  // namespace velt

std::string VELT_GetLastMessage() { return velt::t_lastMessage; }

void VELT_RegisterModule() { winplat::RegisterSelfModule("Velt.dll"); }

extern "C" __attribute__((visibility("default"))) int Velt(HQXDOC doc, int /*flag*/) {
  std::string& message = velt::t_lastMessage;
  message.clear();
  HQXELEM root = QXDOM_GetRootElement(doc);
  if (!root) {
    message = "Velt: the handle names no document";
    return VELT_NO_DOCUMENT;
  }
  QXDOM_DeleteAllElements(root, "result");
  HQXELEM input = QXDOM_FindFirstChild(QXDOM_FindFirstChild(QXDOM_FindFirstChild(root, "input"), "profile"), "velt");
  if (!input) {
    message = "Velt: the document has no element input\\profile\\velt";
    return VELT_NO_INPUT;
  }
  velt::ProfileInput in;
  const double type = QXDOM_GetDouble(input, "Ptyp");
  in.type = std::isfinite(type) && std::fabs(type) < 1e6 ? static_cast<int>(std::lround(type)) : -1;
  in.hs = QXDOM_GetDouble(input, "hs");
  in.ts = QXDOM_GetDouble(input, "ts");
  in.bo = QXDOM_GetDouble(input, "bo");
  in.to = QXDOM_GetDouble(input, "to");
  in.bu = QXDOM_GetDouble(input, "bu");
  in.tu = QXDOM_GetDouble(input, "tu");
  in.torsion = QXDOM_GetDouble(input, "Ito") + QXDOM_GetDouble(input, "Itg");
  if (!std::isfinite(in.torsion)) in.torsion = 0;
  in.grade = static_cast<LPCSTR>(QXDOM_GetString(input, "grade"));
  for (HQXELEM sheet = QXDOM_FindFirstChild(input, "blech"); sheet; sheet = QXDOM_FindNextChild(sheet, "blech")) {
    for (const char* name : {"r0", "r1", "r2", "r3"}) in.radii.push_back(QXDOM_GetDouble(sheet, name));
  }
  velt::SectionValues v;
  std::string why;
  const int code = velt::Calculate(in, v, why);
  if (code != VELT_OK) {
    message = "Velt: " + why;
    return code;
  }
  HQXELEM result = QXDOM_AddChildElement(root, "result");
  const std::pair<const char*, double> values[] = {
      {"A", v.A},       {"Iy", v.Iy},     {"Iz", v.Iz},     {"Wy", v.Wy},     {"Wz", v.Wz},   {"bo", v.bo},
      {"bu", v.bu},     {"h", v.h},       {"to", v.to},     {"tu", v.tu},     {"s", v.s},     {"It", v.It},
      {"Mply", v.Mply}, {"Mplz", v.Mplz}, {"Npl", v.Npl},   {"Qply", v.Qply}, {"Qplz", v.Qplz}};
  for (const auto& [name, value] : values) QXDOM_SetDouble(result, name, value);
  return VELT_OK;
}
