// The rich-edit control of the calculation document: creation, streaming, formats, find and replace, keys.
#include "document/OleRichEditCtrl.h"

IMPLEMENT_DYNAMIC(COleRichEditCtrl, CRichEditCtrl)
