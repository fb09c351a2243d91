// Standalone 2D (client 200x100 unless set) and 3D graphs with their call logs on, and the recorded calls as
// Call::ToString texts, to compare against a table of expected calls.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/plotvane/CPlotvane2D.h"
#include "platform/plotvane/CPlotvane3D.h"
#include "platform/plotvane/Plotvane.h"
#include "sketch/SketchPainter.h"

namespace sketchtest {

using Calls = std::vector<std::string>;

// The code of the plotvane::Error that f throws; nullopt when it throws none.
template <class F>
std::optional<plotvane::ErrorCode> ErrorOf(F&& f) {
  try {
    f();
  } catch (const plotvane::Error& e) {
    return e.code();
  }
  return std::nullopt;
}

inline Calls CallTexts(const std::vector<plotvane::Call>& calls, size_t from = 0) {
  Calls out;
  for (size_t i = from; i < calls.size(); ++i) out.push_back(calls[i].ToString());
  return out;
}

// The recorded calls of the given names, in order, from the index on.
inline std::vector<plotvane::Call> Named(const std::vector<plotvane::Call>& calls, const std::set<std::string>& names,
                                         size_t from = 0) {
  std::vector<plotvane::Call> out;
  for (size_t i = from; i < calls.size(); ++i) {
    if (names.count(calls[i].name)) out.push_back(calls[i]);
  }
  return out;
}

class SketchTest : public ::testing::Test {
 protected:
  SketchTest() {
    g2.SetClientSize(200, 100);
    g2.Model().EnableCallLog(true);
    g3.Model().EnableCallLog(true);
  }

  // Forget the calls made so far: Calls2D/Calls3D return only later ones.
  void Mark() {
    mark2_ = g2.Model().Calls().size();
    mark3_ = g3.Model().Calls().size();
  }
  Calls Calls2D() { return CallTexts(g2.Model().Calls(), mark2_); }
  Calls Calls3D() { return CallTexts(g3.Model().Calls(), mark3_); }

  CPlotvane2D g2;
  CPlotvane3D g3;
  SketchPainter painter;

 private:
  size_t mark2_ = 0;
  size_t mark3_ = 0;
};

}  // namespace sketchtest
