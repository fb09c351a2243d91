#include "tests/layering/symbols/low/Low.h"
#include "tests/layering/symbols/low/Twice.h"

#include <cstdlib>

// Instantiated in LowTemplates.cpp: referenced here, defined in this layer and in the one above.
extern template int Twice<int>(int);

// A function of the layer above, declared here without its header.
int HighAnswer();

int LowAnswer() { return std::getenv("LAYERING_ANSWER") ? 1 : 42; }

int LowAsksHigh()
{
  int (*volatile twice)(int) = &Twice<int>;
  return twice(HighAnswer());
}
