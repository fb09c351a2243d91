#include "tests/layering/symbols/low/Twice.h"

template int Twice<int>(int);
