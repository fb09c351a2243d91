#include "formula/Formula.h"
#include "tests/env/nested/Helper.h"
