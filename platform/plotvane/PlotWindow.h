// The window classes of the graph controls, "Plotvane2D" and "Plotvane3D". A window owns its model from
// WM_NCCREATE to WM_NCDESTROY and paints it; it tells its parent of the user's actions by WM_NOTIFY with an
// NMPLOTVANE (Plotvane.h):
// - left click: kEventSelect with the object id of the topmost element near the point (-1 none), the world
//   point, b1 = TRUE when an object was hit, b2 = TRUE when the Shift key was down;
// - left drag of a movable object (mode 3) and release: kEventDrag with the object id, the world point of the
//   release and the move dx, dy in world units; the window moves the object in its model first;
// - right click: the context menu of the model's items ("a\b" makes b an item of the submenu a, id 2048 a
//   separator); choosing an item sends kEventMenuCommand with its id in command.
// The 3D window: the context menu as in 2D. Both paint their model fitted to the client area (Render2D.h,
// Render3D.h).
#pragma once

#include "platform/ui/winui.h"

namespace plotvane {

class Model2D;
class Model3D;

inline constexpr const char* kClassName2D = "Plotvane2D";
inline constexpr const char* kClassName3D = "Plotvane3D";

// Registers both classes for the process; later calls do nothing.
void RegisterWindowClasses();

// The model of a graph window; nullptr for any other window or a destroyed one.
Model2D* ModelOf2D(HWND hwnd);
Model3D* ModelOf3D(HWND hwnd);

}  // namespace plotvane
