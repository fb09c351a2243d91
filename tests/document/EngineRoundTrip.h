// Calculation documents as the rich-edit control hands them back: read by the rich-text engine and written
// in its fixed profile, as every stream-in and stream-out of the whole text does. RunPass calculates every
// document it is given both ways and expects the same formulas, results and marks.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/document/EngineTestSupport.h"

namespace enginetest {

// The document read and written by the engine, without the stream's closing NUL. As a stream-in of the
// whole text does, a last paragraph mark ends the document instead of opening an empty paragraph.
std::string EngineRoundTrip(const std::string& document);

// Whether two passes calculated the same: the same formulas (kind, plain text, name, expression, result,
// decimals, error), the same variables and units, and documents that the engine writes alike (the same text
// in the same formats, however the RTF spelled them).
testing::AssertionResult SameCalculation(const Pass& direct, const Pass& roundTrip);

// Expects the pass over the document's round trip to calculate as `direct` did; a document of a known
// difference (a table in EngineRoundTrip.cpp) must still differ, so its row goes once the cause is mended.
void ExpectSameAfterRoundTrip(const std::string& document, const Pass& direct, int session);

// While one exists, RunPass calculates documents as they are only: for documents made to break the formula
// engine's own reading of RTF text, which the engine reads as RTF and writes otherwise.
class DirectOnly {
 public:
  DirectOnly();
  ~DirectOnly();
  DirectOnly(const DirectOnly&) = delete;
  DirectOnly& operator=(const DirectOnly&) = delete;
  static bool Active();
};

}  // namespace enginetest
