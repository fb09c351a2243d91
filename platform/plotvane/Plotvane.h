// Shared types of the 2D and 3D graph controls: the one error type, the pen, the recorded dispatch call, the
// notification the controls send their owner and the context-menu entry.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/winui.h"

namespace plotvane {

enum class ErrorCode {
  CountOutOfRange,  // a point count below 0 or beyond kMaxCount
  NonFinite,        // a coordinate or size is NaN or infinite
  NullArgument,     // a null array with a count above 0
  InvalidArgument,  // an unknown outline handle and the like
  WindowGone,       // the window the wrapper was attached to is destroyed
  FileError,        // a file could not be written
};

class Error : public std::runtime_error {
 public:
  Error(ErrorCode code, const std::string& what) : std::runtime_error(what), code_(code) {}
  ErrorCode code() const { return code_; }

 private:
  ErrorCode code_;
};

// The largest point count a control accepts.
inline constexpr int32_t kMaxCount = 32767;

// The 2D drawing pen: colour 0x00BBGGRR, line kind, fill style (3 = no fill) and the flag passed with them.
struct Pen {
  int32_t colour = 0, kind = 0, fill = 3;
  BOOL flag = TRUE;
  bool operator==(const Pen&) const = default;
};

// One recorded dispatch call, for tests and the fuzz target: dispatch id, method name, the numeric arguments in
// order and the text arguments in order. Ints and BOOLs are numbers; a float is the double of its shortest
// decimal form (0.1f gives 0.1); an input array stands in place with its values (DrawPolygon: n, the xs, the ys;
// a 3D point: x, y, z); output pointers are left out.
struct Call {
  int dispid = 0;
  std::string name;
  std::vector<double> numbers;
  std::vector<std::string> texts;
  // "SetPen(12599360,0,3,1)": the numbers (%.10g) then the texts in double quotes, comma separated.
  std::string ToString() const;
};

// The double of a float's shortest decimal form: 0.1f gives 0.1, not 0.10000000149011612.
double FloatArg(float f);

// Events to the owner: WM_NOTIFY to the graph window's parent, NMHDR.idFrom = the control id, NMHDR.code = the
// event number.
inline constexpr UINT kEventDrag = 2;         // dx, dy: the displacement of the selected object (world units)
inline constexpr UINT kEventSelect = 3;       // objectId, x, y (world point), b1, b2
inline constexpr UINT kEventMenuCommand = 7;  // command: the id of the chosen context-menu entry

struct NMPLOTVANE {
  NMHDR hdr;
  int32_t objectId;
  double x, y;
  BOOL b1, b2;
  int32_t command;
  double dx, dy;
};

// A context-menu entry as added: a backslash in the text separates submenu names from the entry's own text
// ("Ansicht\Zoom" is the entry "Zoom" in the submenu "Ansicht"); id kMenuSeparator is a separator.
inline constexpr int32_t kMenuSeparator = 2048;
struct MenuItem {
  std::string text;
  int32_t id = 0;
  BOOL enabled = TRUE, checked = FALSE;
};

// A popup menu of the entries in order: submenus made on first use of their path, separators, disabled
// entries grayed, checked ones checked. The caller destroys it (DestroyMenu).
HMENU CreateContextMenu(const std::vector<MenuItem>& items);

}  // namespace plotvane
