// The up-down (spin) control.
#include "platform/ui/detail/controls.h"

namespace ui::detail {

LRESULT UpDownProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProc(h, msg, wp, lp); }

}  // namespace ui::detail
