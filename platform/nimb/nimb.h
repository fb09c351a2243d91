// Nimb: the cross-section library. Profile databases (folders of named profiles in one file), calculation
// handles that hold a section as wall lines, and the section values computed from them.
//
// Sections. A section is a list of wall lines: straight walls from (y1, z1) to (y2, z2) with a thickness that
// runs linearly from t1 to t2. The solid section is the union of the walls; the four radii of a wall line
// round the corners of that outline where the wall's side faces end (a concave corner gets a fillet, a convex
// one a rounded edge), so rolled shapes with root and toe radii are exact. Section values are exact integrals
// over the outline (lines and circular arcs): area, centroid, second moments, principal axes, elastic and
// plastic moduli. Torsion, shear centre and warping come from the thin-walled model of the walls' centre
// lines, which meet on the centre lines of the walls they join (the centre-line dimensions of the section
// tables: a channel's web runs from flange centre line to flange centre line, its flanges from the web's centre
// line to the tips); walls that touch form one thin-walled part. Rolled I sections, channels and angles take
// the section tables' closed forms of the torsion constant instead (see NIMBdefGqs). Coordinates: y to the
// right, z up; counterclockwise is from +y towards +z. Values are in the units of the coordinates (the shipped
// databases use cm).
//
// Handles are ints; -1 means none or failure. An unknown handle is refused (-1, zeroed output). Text
// buffers are code page 1252 and NUL-terminated. Calls come from one thread.
#pragma once

#include "platform/win/windef.h"

// Buffer sizes: member names (NIMB_DB_GetFirstFolderMember), member paths (NIMB_DB_FindFirstMember) and file
// paths (NIMB_DB_GetFilePath) never take more than NIMB_MAX_PATH bytes with the NUL.
constexpr int NIMB_MAX_PATH = 256;
// Names of folders and profiles: 1 to 255 bytes, no '\' and no control characters. Wall lines per section.
constexpr int NIMB_MAX_NAME = 255;
constexpr int NIMB_MAX_WLINES = 256;
// Wall-line values (coordinates, thicknesses, radii) lie within +-NIMB_MAX_VALUE.
constexpr double NIMB_MAX_VALUE = 1e9;

// One outline point; type: NimbPointType.
struct NIMBdefDrawPt {
  double x;
  double y;
  int type;
};
static_assert(sizeof(NIMBdefDrawPt) == 24);

enum NimbPointType {
  NIMB_POINT_START = 0,     // starts a sub-path at the point
  NIMB_POINT_LINE = 1,      // continues it with a straight line (-1 does the same)
  NIMB_POINT_ARC_CCW = 2,   // the centre of a counterclockwise arc from the previous point to the next one
  NIMB_POINT_ARC_CW = -2,   // the same clockwise
};

// A wall line (88 bytes). flag: where the thickness lies (NimbWallSide; left = counterclockwise from the
// direction start -> end); other values are kept and read as NIMB_WALL_CENTRED. r0..r3: radii at the corners
// where the wall's faces end: r0 start/left, r1 start/right, r2 end/left, r3 end/right.
struct NIMBdefWLine {
  BYTE flag;
  double y1, z1, y2, z2;
  double t1, t2;
  double r0, r1, r2, r3;
};
static_assert(sizeof(NIMBdefWLine) == 88);

enum NimbWallSide : BYTE {
  NIMB_WALL_CENTRED = 0,  // the thickness lies centred on the line
  NIMB_WALL_LEFT = 1,     // wholly on its left
  NIMB_WALL_RIGHT = 2,    // wholly on its right
};

// Section values of the whole section (136 bytes): A area; Ito the torsion constant of the open parts
// (thin-walled sum; for rolled I sections and channels with equal flanges and for rolled angles the closed
// forms with the root radii, NIMB_RolledITorsion, NIMB_RolledUTorsion, NIMB_RolledLTorsion), Itg that
// of the closed cells (Bredt); y0, z0 the centroid; Ayy = integral of (z - z0)^2 (second moment about y),
// Ayz = integral of (y - y0)(z - z0), Azz = integral of (y - y0)^2; Ayw, Azw, Aww the integrals of y w, z w and
// w^2 of the sectorial coordinate w about the shear centre (Aww is the warping constant); phi the angle of
// the major principal axis from the y axis in radians; ym, zm the shear centre; Byy, Bzz, Bww the Wagner
// coefficients (integral z (y^2 + z^2) / Ayy - 2 zm, integral y (y^2 + z^2) / Azz - 2 ym, integral
// w (y^2 + z^2) / Aww, all about the centroid). Warping terms and the shear centre come from the thin-walled
// model; a part with closed cells has none of its own (zero; its shear centre is taken at its centroid).
struct NIMBdefGqs {
  double A, Ito, Itg, y0, z0, Ayy, Ayz, Azz, Ayw, Azw, Aww, phi, ym, zm, Byy, Bzz, Bww;
};
static_assert(sizeof(NIMBdefGqs) == 136);

// The shape record (184 bytes) of a recognised shape. kind NIMB_GROUP_ROLLED (every wall line of that group),
// else the first other group. Ptyp: NimbShapeType. hs the clear web height between the flanges
// (angle: the leg height less the thickness), ts the web thickness, h the total height, r the largest
// radius at the web, bo/to and bu/tu width and thickness of the upper and lower flange (angle: the
// horizontal leg is the upper flange, bu = tu = 0), r2 the largest radius at a flange tip, slope the flange's
// change of thickness per length. Points: pWeb the web's middle, pWebTop / pWebBottom its ends at the
// flanges' inner faces, pTop / pBottom the middles of the upper and lower flange (angle: pBottom = pTop).
struct NIMBdefSqs {
  int kind;
  int Ptyp;
  double hs, ts, h;
  double pWebY, pWebZ, pWebTopY, pWebTopZ, pWebBottomY, pWebBottomZ;
  double r;
  double bo;
  double pTopY, pTopZ;
  double to;
  double bu;
  double pBottomY, pBottomZ;
  double tu;
  double r2, slope;
  double reserved[2];
};
static_assert(sizeof(NIMBdefSqs) == 184);

enum NimbShapeType {
  NIMB_SHAPE_NONE = -1,    // no shape recognised
  NIMB_SHAPE_I = 0,        // I section: a web and two flanges centred on it
  NIMB_SHAPE_CHANNEL = 1,  // channel: the flanges on one side of the web
  NIMB_SHAPE_ANGLE = 5,    // angle: two legs meeting at their ends
};

// The wall-line group of rolled shapes (NIMB_PRO_SetWLineGroup) and the shape record's kind for them.
constexpr int NIMB_GROUP_ROLLED = 0;

// One thin-walled part (192 bytes): A and the centroid yc, zc, second moments Iy (about the horizontal axis),
// Iz, Iyz about that centroid (exact, of the part's solid outline); zmin/zmax/ymin/ymax its extent; ym, zm
// its shear centre, It its torsion constant (as Ito + Itg of NIMBdefGqs), Iw its warping constant; length the
// summed centre-line length, nElements the number of its wall lines, nCells its closed cells, tmin/tmax the
// thinnest and thickest wall.
struct NIMBdefTqs {
  double A, nElements, zmin, zmax, yc, zc, Iy, Iz, Iyz, ym, zm, It, Iw, length, ymin, ymax, tmin, tmax, nCells;
  double reserved[5];
};
static_assert(sizeof(NIMBdefTqs) == 192);

// One element of a thin-walled part (192 bytes): the wall line's centre line (from (y1, z1) to (y2, z2),
// ends moved onto the walls it joins), its thicknesses, length, area, torsion share and direction angle;
// r0..r3 the wall line's radii.
struct NIMBdefTqe {
  double y1, z1, y2, z2, t1, t2, length, A, It, angle;
  double reserved[10];
  double r0, r1, r2, r3;
};
static_assert(sizeof(NIMBdefTqe) == 192);

// Values of the whole section (24 doubles), the extension library's record: A, Iy, Iz, Iyz (about the
// centroid), yc, zc (centroid), Wy, Wz (elastic moduli to the farthest fibre), Wply, Wplz (plastic moduli
// about the area-halving axes parallel to y and z), It, Iw, ym, zm, I1, I2 (principal moments), phi, ymin,
// ymax, zmin, zmax, perimeter (outline length), yp, zp (the area-halving axes).
struct NIMBdefSection {
  double A, Iy, Iz, Iyz, yc, zc, Wy, Wz, Wply, Wplz, It, Iw, ym, zm, I1, I2, phi, ymin, ymax, zmin, zmax,
      perimeter, yp, zp;
};
static_assert(sizeof(NIMBdefSection) == 192);

// The Saint-Venant torsion constant of a rolled I section with equal flanges (width b, thickness t), web
// thickness s, clear web height hs and root radius r: It = 2 F + hs s³/3 + 2 α D⁴ with F = b t³/3 (1 - 0.63 t/b),
// α = (0.145 + 0.1 r/t) s/t and D = ((t + r)² + s (r + s/4)) / (2 r + t).
double NIMB_RolledITorsion(double b, double t, double s, double hs, double r);
// The Saint-Venant torsion constants of rolled channels and angles as the section tables give them: the plates'
// b t³/3, 0.105 t⁴ less for each free flange tip and, for each web-flange junction with root radius r,
// α D⁴ after El Darwish and Johnston (Torsion of structural shapes, J. Struct. Div. ASCE 91, 1965; the form
// of SCI P057): α = -0.0908 + 0.2621 t/T + 0.1231 r/T - 0.0752 t r/T² - 0.0945 (t/T)² and
// D = 2 (3 r + t + T - √(2 (2 r + t)(2 r + T))), t the thinner and T the thicker plate.
// Channel: height h, flanges of width b (from the web's back) and thickness tf halfway between web and tip,
// web tw; It = 2 (b - tw) T³/3 + h tw³/3 + 2 α D⁴ - 0.21 T⁴ with the parallel flange of the tables: T is
// the thickness where EN 10365 gives it, at half the flange width for a flange slope above 6.5 % (the 8 %
// channels), else halfway between web and tip (the 5 % channels and parallel flanges).
double NIMB_RolledUTorsion(double h, double b, double tw, double tf, double slope, double r);
// Angle: legs of length h and b and thickness th and tb (the leg along h is th thick); It = (b tb³ +
// (h - tb) th³)/3 + α D⁴ - 0.105 (th⁴ + tb⁴).
double NIMB_RolledLTorsion(double h, double b, double th, double tb, double r);

// Profile databases ---------------------------------------------------------------------------------------
// Paths inside a database: "\folder\sub\name"; the root folder is "" (or "\"); empty pieces are skipped and
// names compare trimmed and ignoring case. Folders and profiles keep the order they were made in.

// Opens a database file (a Windows path). mode 0: read only (the file must be a database); 1: read and
// write, a missing file starts empty; 2: read and write, the file must be a database; 3: a new empty
// database that replaces the file when saved. An unreadable or corrupt file opens with no mode but 3.
// Returns the database handle or -1.
int NIMB_DB_Open(LPCSTR path, int mode);
// Closes the database without saving. 0, or -1 for an unknown handle.
int NIMB_DB_Close(int database);
// Writes the database to path (null or "": its own path), atomically; a path given becomes its own path.
// 0, or -1 (read-only database, unknown handle, write failure).
int NIMB_DB_Save(int database, LPCSTR path);
// The database's file path as opened (or last saved to) into buffer (NIMB_MAX_PATH bytes). 0, or -1 with
// an empty buffer when the handle is unknown or the path does not fit.
int NIMB_DB_GetFilePath(int database, LPSTR buffer);
// Starts listing the members of a folder: writes the first member's name into name (NIMB_MAX_PATH bytes) and
// returns 0 for a profile, 1 for a subfolder, -1 (name empty) when there is none or the folder does not
// exist. NIMB_DB_GetNextFolderMember goes on with the next member of that listing.
int NIMB_DB_GetFirstFolderMember(int database, LPCSTR folder, LPSTR name);
int NIMB_DB_GetNextFolderMember(int database, LPSTR name);
// Looks for a profile of that name anywhere (folders breadth-first from the root, members in order); writes
// its path ("\folder\name") into path (NIMB_MAX_PATH bytes). 1 when found, 0 when not (path empty).
int NIMB_DB_FindFirstMember(int database, LPCSTR profileName, LPSTR path);
// Creates a folder and the folders above it that are missing. 0 (also when it exists), -1 when refused.
int NIMB_DB_MakeFolder(int database, LPCSTR folder);
// Loads the profile at path into the calculation handle (its wall lines replace the handle's). 0, or -1 when
// the database has no such profile (the handle is then unchanged).
int NIMB_DB_GetProject(int database, LPCSTR path, int handle);
// Stores the handle's wall lines as the profile at path: SetProject replaces the first profile of that path
// (and adds one when there is none), AddProject always adds one (a name may then stand twice). Missing folders
// are made. 0, or -1 when refused (read-only database, bad path or handle).
int NIMB_DB_SetProject(int database, LPCSTR path, int handle);
int NIMB_DB_AddProject(int database, LPCSTR path, int handle);
// Deletes every profile of that path. 0, or -1 when there was none or the database is read-only.
int NIMB_DB_DeleteProject(int database, LPCSTR path);

// Calculation handles ----------------------------------------------------------------------------------------
// A new empty handle, or -1.
int NIMB_PRO_Create();
// Empties the handle. flag non-zero: section values of the thin-walled model (walls as centre lines with
// their thickness, overlaps counted twice) instead of the solid outline. 0, or -1.
int NIMB_PRO_Init(int handle, int flag);
// Deletes the handle: returns the handle, or -1 when it is unknown.
int NIMB_PRO_Delete(int handle);
// Appends a wall line (group 0, parameter 0). Its index, or -1 (unknown handle, NIMB_MAX_WLINES reached, a
// value beyond NIMB_MAX_VALUE or not a number).
int NIMB_PRO_AddWLine(int handle, NIMBdefWLine line);
int NIMB_PRO_GetnWLine(int handle);  // -1 for an unknown handle
// The wall line at index into line. 0, or -1 (line zeroed) for a bad handle or index.
int NIMB_PRO_GetWLine(int handle, int index, NIMBdefWLine* line);
// A wall line's group (0: rolled; other values mark welded or user walls, see NIMBdefSqs) and a free
// parameter. Get returns 0 for a bad handle or index; Set returns 0, or -1.
int NIMB_PRO_GetWLineGroup(int handle, int index);
int NIMB_PRO_SetWLineGroup(int handle, int index, int group);
double NIMB_PRO_GetWLineParam(int handle, int index);
int NIMB_PRO_SetWLineParam(int handle, int index, double param);
// Moves every wall line by (dy, dz). 0, or -1 (nothing moved) when a value would leave +-NIMB_MAX_VALUE.
int NIMB_PRO_Move(int handle, double dy, double dz);
// Computes the section values (queries compute them too when the walls changed). 0, or -1.
int NIMB_PRO_Calculate(int handle);
// The outline: with points null, *count becomes the number of points and that number is returned. With a
// buffer of *count points, the points are copied, *count becomes their number and it is returned; a buffer
// too small gets nothing (*count = the number needed, -1). -1 for an unknown handle or a null count.
int NIMB_PRO_GetDrawingPoints(int handle, NIMBdefDrawPt* points, int* count);
// Records: record points to NIMBdefGqs / NIMBdefSqs / NIMBdefTqs / NIMBdefTqe (or a buffer of that size).
// 0, or -1 with the record zeroed (GetResultSqs: also when the shape is not recognised, Ptyp -1).
int NIMB_PRO_GetResultGqs(int handle, void* record);
int NIMB_PRO_GetResultSqs(int handle, void* record);
int NIMB_PRO_GetnTqs(int handle);            // number of thin-walled parts (0 for a bad handle)
int NIMB_PRO_GetnTqe(int handle, int part);  // number of wall lines of the part (0 for a bad part)
int NIMB_PRO_GetResultTqs(int handle, int part, void* record);
int NIMB_PRO_GetResultTqe(int handle, int part, int element, void* record);

// The extension library's call number 2: the section values (NIMBdefSection, 24 doubles). 0, or -1 zeroed.
int NIMBEXT_GetSectionValues(int handle, double* values);

// The section drawing library's entry: draws nothing (no caller of this system uses it). Returns 0.
int Mirk_DrawSection(int handle, int mode, double scale);

// Helpers of the library's own (databases, generators, tests) ------------------------------------------------
namespace nimb {

// Adds the wall lines of rolled shapes to a handle (dimensions in the handle's unit). I section: height h,
// width b, web tw, flanges tf, root radius r; centred on the origin. Channel: web back on y = 0, flanges
// towards +y, mid-height on z = 0; the flange thickness tf holds at the distance tfAt from the web's back,
// the inner face slopes by slope (0.08 for 8 %), root radius r1, toe radius r2. Angle: heel on the origin,
// legs along +y (width b) and +z (height h), thickness t, root radius r1, toe radius r2. 0, or -1.
int AddRolledI(int handle, double h, double b, double tw, double tf, double r);
int AddChannel(int handle, double h, double b, double tw, double tf, double r1, double r2, double slope,
               double tfAt);
int AddAngle(int handle, double h, double b, double t, double r1, double r2);

// Writes the profile cache document of a database: every profile computed, stored as the catalogue reads it
// (root "info"; one element per folder, one per profile with "profName", "drawingPoints", "Gqs", "Sqs" and
// "blechradien"). cachePath null: the database path with its last three characters replaced by "v2.nbb".
// TRUE when the document was written.
BOOL WriteProfileCache(LPCSTR databasePath, LPCSTR cachePath);

}  // namespace nimb
