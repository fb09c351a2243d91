#include "platform/win/part/Part.h"
#include "platform/win/api.h"
#include "platform/win/detail/internal.h"
#include "platform/win/part/detail/inside.h"
