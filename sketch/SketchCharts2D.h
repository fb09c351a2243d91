// Records of the 2D charts of the painter (SketchCharts2D*.cpp); the value bars take SketchValueLabel
// (SketchRecords.h).
#pragma once

#include <vector>

#include "platform/mfc/CString.h"

// One column of SketchPainter::DrawSilhouetteColumns; item 0 of the list gives the heights and has no column.
struct SketchSilhouetteItem {
  int group = 0;              // items of one group are normalised together
  CString label;              // text under the column
  std::vector<double> values; // group 0: heights of the outline points; other groups: widths at them
  double shift = 0.0;         // below 0: the silhouette moves right by -shift (normalised) column widths
  double reference = 0.0;     // the largest of group 0 scales the level lines
  double width = 0.0;         // the group's largest normalises the group; also centres the silhouette
  double offset = 0.0;        // a further centring factor, used as it is
};
