#include "tests/layering/symbols/low/Low.h"
#include "tests/layering/symbols/low/Twice.h"

int HighAnswer()
{
  int (*volatile twice)(int) = &Twice<int>;
  return twice(LowAnswer());
}
