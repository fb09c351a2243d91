// The section engine: from wall lines to the outline and the section records.
#pragma once

#include <vector>

#include "platform/nimb/nimb.h"

namespace nimb::detail {

struct WallLine {
  NIMBdefWLine line{};
  int group = 0;
  double param = 0;
};

struct SectionPart {
  NIMBdefTqs tqs{};
  std::vector<NIMBdefTqe> elements;
};

struct SectionResult {
  std::vector<NIMBdefDrawPt> outline;
  NIMBdefGqs gqs{};
  bool hasShape = false;
  NIMBdefSqs sqs{};
  NIMBdefSection values{};
  std::vector<SectionPart> parts;
};

// thinWalled: the area values of the walls' own polygons, summed, instead of the solid union.
SectionResult ComputeSection(const std::vector<WallLine>& lines, bool thinWalled);

}  // namespace nimb::detail
