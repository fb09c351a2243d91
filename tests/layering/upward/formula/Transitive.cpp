#include "formula/Formula.h"
#include "platform/win/api.h"
