// The Windows API of the platform layer: ANSI (code page 1252) functions under their plain names.
#pragma once

#include "platform/win/windef.h"
#include "platform/win/errhandlingapi.h"
#include "platform/win/fileapi.h"
#include "platform/win/handleapi.h"
#include "platform/win/libloaderapi.h"
#include "platform/win/processenv.h"
#include "platform/win/processthreadsapi.h"
#include "platform/win/shellapi.h"
#include "platform/win/shlobj.h"
#include "platform/win/synchapi.h"
#include "platform/win/timeapi.h"
#include "platform/win/winreg.h"
#include "platform/win/winstring.h"
#include "platform/win/winuser.h"
