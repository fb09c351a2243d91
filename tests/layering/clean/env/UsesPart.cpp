#include "platform/win/part/Part.h"
