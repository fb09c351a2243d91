#include "env/nested/Nested.h"
#include "formula/Formula.h"
#include "tests/env/Fixture.h"
