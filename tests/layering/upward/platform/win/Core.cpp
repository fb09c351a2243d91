#include "platform/win/api.h"
#include "platform/win/part/Part.h"
