// Every extra of the platform layer (namespace winplat).
#pragma once

#include "platform/win/codepage.h"
#include "platform/win/pathmap.h"
#include "platform/win/winplat_clock.h"
#include "platform/win/winplat_cmdline.h"
#include "platform/win/winplat_files.h"
#include "platform/win/winplat_folders.h"
#include "platform/win/winplat_modules.h"
#include "platform/win/winplat_msgbox.h"
#include "platform/win/winplat_numbers.h"
#include "platform/win/winplat_process.h"
#include "platform/win/winplat_registry.h"
#include "platform/win/winplat_strings.h"
