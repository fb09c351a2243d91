// The class library core: strings, run-time classes, exceptions, collections, files, archives, times,
// geometry and message boxes, over the Windows layer.
#pragma once

#include "platform/win/windows.h"

#include "platform/mfc/AfxDebug.h"
#include "platform/mfc/AfxMsgBox.h"
#include "platform/mfc/AfxTempl.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CArray.h"
#include "platform/mfc/CException.h"
#include "platform/mfc/CFile.h"
#include "platform/mfc/CList.h"
#include "platform/mfc/CMap.h"
#include "platform/mfc/CMemFile.h"
#include "platform/mfc/CObject.h"
#include "platform/mfc/CRect.h"
#include "platform/mfc/CStdioFile.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/CTime.h"
