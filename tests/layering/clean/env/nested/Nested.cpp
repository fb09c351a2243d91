#include "formula/Formula.h"
#include "env/Env.h"
