// The section engine's model of the walls: each wall line with its faces and polygon, the thin-walled model
// of their centre lines with its values (SectionThin.cpp), and the rolled shapes recognised among them with
// their torsion constants (SectionShape.cpp).
#pragma once

#include <cstddef>
#include <vector>

#include "platform/nimb/detail/Geometry.h"
#include "platform/nimb/detail/Section.h"

namespace nimb::detail {

// The ends of a wall and its faces (left: counterclockwise from the direction start -> end). A wall's radius
// at the corner where a face ends is r[RadiusIndex(end, face)], as NIMBdefWLine orders r0..r3.
enum WallEnd { kStart = 0, kEnd = 1 };
enum WallFace { kLeftFace = 0, kRightFace = 1 };
constexpr int RadiusIndex(int end, int face) { return end * 2 + face; }

// A wall with its geometry.
struct Wall {
  size_t index = 0;  // into the caller's lines
  bool valid = false;
  Pt s, e;           // the line
  Pt n;              // unit left normal
  double t1 = 0, t2 = 0;
  Pt ls, le, rs, re;  // left face from ls to le, right face from rs to re
  Pt ms, me;          // centre line
  std::vector<Pt> poly;
  double r[4] = {0, 0, 0, 0};
  int part = -1;
};

double MaxRadius(const Wall& w);

// The thin-walled model: centre lines joined where a wall's end touches another wall, split where others
// join them.
struct Node {
  Pt p;
  double t = 0;
};
struct Edge {
  int a = 0, b = 0;
  double ta = 0, tb = 0;
  size_t wall = 0;  // index into the walls
};

struct ThinModel {
  std::vector<Node> nodes;
  std::vector<Edge> edges;
  std::vector<Pt> ends[2];  // moved centre-line ends of each wall, by WallEnd
  std::vector<int> nodeOfEnd[2];
  // The open torsion constant of the overhangs cut off at the ends of each wall: Saint-Venant's share is taken
  // over the walls' full length, the warping over the centre lines alone.
  std::vector<double> overhangIt[2];
};

ThinModel BuildThin(const std::vector<Wall>& walls, double eps);

// Thin-walled values of a set of edges (one or more parts without closed cells).
struct Thin {
  double A = 0, yc = 0, zc = 0, Iyy = 0, Izz = 0, Iyz = 0;
  double ym = 0, zm = 0, Ayw = 0, Azw = 0, Aww = 0;
  double Byy = 0, Bzz = 0, Bww = 0;
  bool warping = false;
};

// comp: the component of each node; openComp: whether a component has no closed cell (only those warp).
Thin ThinValues(const ThinModel& m, const std::vector<int>& edgeIds, const std::vector<int>& comp,
                const std::vector<bool>& openComp);

// Torsion constant of closed cells by Bredt's rule over the fundamental cycles of one component.
double ClosedTorsion(const ThinModel& m, const std::vector<int>& edgeIds);

// Recognises I sections, channels and angles among sections of one part: the shape record q.
bool Recognise(const std::vector<Wall>& walls, const std::vector<WallLine>& lines, const ThinModel& thin,
               const Box& box, NIMBdefSqs& q);

// The closed forms of rolled shapes (every wall of group NIMB_GROUP_ROLLED, equal flanges); other sections keep
// the thin-walled sum. rmax: the largest radius of the part's walls.
double RolledTorsion(const NIMBdefSqs& q, double rmax, double thinWalled);

}  // namespace nimb::detail
