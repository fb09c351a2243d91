#pragma once
#include "platform/win/api.h"
