// Input from the desktop as the layer's messages: keys as WM_KEYDOWN/WM_KEYUP (WM_SYSKEYDOWN with Alt) and
// the input method's characters as WM_CHAR in code page 1252 (WM_UNICHAR for one it lacks); the mouse to the
// window under it (or the one holding the capture) with the layer's own double-click rule; activation and the
// keyboard state. The last press or release of a key or button is kept for a popup menu it opens.
#include <cmath>
#include <cstdlib>

#include "platform/gtk/gtkdesk.h"
#include "platform/win/codepage.h"

namespace gtkdesk {

struct Input {
  static HWND KeyTarget(Native& n) {
    HWND f = GetFocus();
    return f && GetAncestor(f, GA_ROOT) == n.hwnd ? f : n.hwnd;
  }

  static bool Enabled(HWND h) {
    for (HWND x = h; x; x = GetParent(x)) {
      if (!IsWindowEnabled(x)) return false;
      if (!(GetWindowLongPtr(x, GWL_STYLE) & WS_CHILD)) break;
    }
    return IsWindow(h) != FALSE;
  }

  static void SyncModifiers(guint state) {
    ui::SetKeyDown(VK_SHIFT, (state & GDK_SHIFT_MASK) != 0);
    ui::SetKeyDown(VK_CONTROL, (state & GDK_CONTROL_MASK) != 0);
    ui::SetKeyDown(VK_MENU, (state & GDK_MOD1_MASK) != 0);
  }

  static void PostChar(HWND target, UINT msg, int ch) {
    if (ch >= 0 && IsWindow(target)) PostMessage(target, msg, static_cast<WPARAM>(ch & 0xFF), 1);
  }

  static void OnCommit(GtkIMContext*, const gchar* text, gpointer data) {
    Native* n = Desk().FindByWidget(static_cast<GtkWidget*>(data));
    if (!n) return;
    HWND target = KeyTarget(*n);
    const std::string_view s(text);
    for (size_t at = 0; at < s.size();) {
      uint32_t cp = 0;
      const size_t len = winplat::DecodeUtf8(s, at, cp);
      if (len == 0) break;
      at += len;
      // A character code page 1252 lacks comes as its code point, for the window to take or refuse.
      const int byte = winplat::Cp1252ByteOf(cp);
      if (byte >= 0) PostChar(target, WM_CHAR, byte);
      else if (IsWindow(target)) PostMessage(target, WM_UNICHAR, cp, 1);
    }
  }

  static gboolean OnKey(GtkWidget* window, GdkEventKey* e, gpointer) {
    Native* n = Desk().FindByWidget(window);
    if (!n || !IsWindow(n->hwnd)) return FALSE;
    Desk().KeepTrigger(reinterpret_cast<GdkEvent*>(e));
    const bool down = e->type == GDK_KEY_PRESS;
    const UINT vk = VirtualKeyOf(e);
    SyncModifiers(e->state);
    const bool repeat = vk && GetKeyState(static_cast<int>(vk)) < 0 && down;
    if (vk) ui::SetKeyDown(vk, down);
    const bool ctrl = GetKeyState(VK_CONTROL) < 0, alt = GetKeyState(VK_MENU) < 0;
    HWND target = KeyTarget(*n);
    if (!Enabled(target)) return TRUE;
    if (vk) {
      const bool sys = (alt && !ctrl) || vk == VK_F10;
      LPARAM lp = 1 | (static_cast<LPARAM>(e->hardware_keycode & 0xFF) << 16) | ui::kDesktopKeyFlag;
      if (alt) lp |= 1 << 29;
      if (repeat) lp |= 1 << 30;
      if (!down) lp |= static_cast<LPARAM>(0xC0000000u);
      PostMessage(target, down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP), vk, lp);
    }
    if (!down) {
      if (n->im) gtk_im_context_filter_keypress(n->im, e);
      return TRUE;
    }
    if (alt && !ctrl) {
      // Menu mnemonics: the character of the key.
      const guint32 cp = gdk_keyval_to_unicode(gdk_keyval_to_lower(e->keyval));
      if (cp) PostChar(target, WM_SYSCHAR, winplat::Cp1252ByteOf(cp));
      return TRUE;
    }
    if (!ctrl && n->im && gtk_im_context_filter_keypress(n->im, e)) return TRUE;
    PostChar(target, WM_CHAR, ControlCharOf(vk, ctrl));
    return TRUE;
  }

  static gboolean OnFocus(GtkWidget* window, GdkEventFocus* e, gpointer) {
    Native* n = Desk().FindByWidget(window);
    if (!n || !IsWindow(n->hwnd)) return FALSE;
    // Keys held while another program had the keyboard are up now.
    for (UINT vk : {VK_SHIFT, VK_CONTROL, VK_MENU, VK_LBUTTON, VK_RBUTTON, VK_MBUTTON}) ui::SetKeyDown(vk, false);
    if (!e->in) {
      if (n->im) gtk_im_context_focus_out(n->im);
      return FALSE;
    }
    if (n->im) gtk_im_context_focus_in(n->im);
    if (!n->decorated || !IsWindowEnabled(n->hwnd)) return FALSE;
    Desk().lastActive_ = n->hwnd;
    if (GetActiveWindow() != n->hwnd) SetActiveWindow(n->hwnd);
    if (IsWindow(n->hwnd) && GetAncestor(GetFocus(), GA_ROOT) != n->hwnd) SetFocus(n->hwnd);
    return FALSE;
  }

  // The double-click rule: a second press of the same button on the same window soon and near the first.
  struct LastPress {
    guint button = 0;
    guint32 time = 0;
    POINT at{0, 0};
    HWND target = nullptr;
  };
  static LastPress& Last() {
    static LastPress p;
    return p;
  }

  static bool WantsDoubleClicks(HWND h) {
    char cls[256] = {};
    WNDCLASS wc{};
    return GetClassName(h, cls, sizeof cls) && GetClassInfo(nullptr, cls, &wc) && (wc.style & CS_DBLCLKS);
  }

  // The target of a mouse event at a screen point; its hit-test code in *hit.
  static HWND MouseTarget(Native& n, POINT screen, UINT* hit) {
    HWND target = GetCapture();
    if (!target) target = ui::ChildAtPoint(n.hwnd, screen);
    *hit = HTCLIENT;
    if (!target) return nullptr;
    if (!GetCapture()) {
      const LRESULT ht = SendMessage(target, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
      if (ht != HTNOWHERE && ht != HTTRANSPARENT) *hit = static_cast<UINT>(ht);
    }
    return IsWindow(target) ? target : nullptr;
  }

  static void PostMouse(Native& n, UINT clientMsg, double ex, double ey, WPARAM extra = 0) {
    const POINT origin = Desk().ContentOrigin(n);
    POINT screen{origin.x + static_cast<LONG>(std::floor(ex)), origin.y + static_cast<LONG>(std::floor(ey))};
    SetCursorPos(screen.x, screen.y);
    UINT hit;
    HWND target = MouseTarget(n, screen, &hit);
    if (!target || !Enabled(target)) return;
    if (clientMsg == WM_MOUSEWHEEL) {
      PostMessage(target, WM_MOUSEWHEEL, MAKEWPARAM(ui::MouseKeyFlags(), extra), MAKELPARAM(screen.x, screen.y));
      return;
    }
    if (clientMsg == WM_MOUSEMOVE || clientMsg == WM_LBUTTONDOWN || clientMsg == WM_RBUTTONDOWN ||
        clientMsg == WM_MBUTTONDOWN)
      SendMessage(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(hit, clientMsg));
    if (!IsWindow(target)) return;
    if (hit != HTCLIENT) {
      // Outside the client area: the non-client message of the same kind.
      PostMessage(target, clientMsg - WM_MOUSEMOVE + WM_NCMOUSEMOVE, hit, MAKELPARAM(screen.x, screen.y));
      return;
    }
    POINT p = screen;
    ScreenToClient(target, &p);
    PostMessage(target, clientMsg, ui::MouseKeyFlags(), MAKELPARAM(p.x, p.y));
  }

  static gboolean OnButton(GtkWidget* area, GdkEventButton* e, gpointer) {
    Native* n = Desk().FindByWidget(area);
    if (!n || !IsWindow(n->hwnd)) return FALSE;
    if (e->type != GDK_BUTTON_PRESS && e->type != GDK_BUTTON_RELEASE) return TRUE;  // own double clicks
    if (e->button < 1 || e->button > 3) return TRUE;
    Desk().KeepTrigger(reinterpret_cast<GdkEvent*>(e));
    SyncModifiers(e->state);
    const bool down = e->type == GDK_BUTTON_PRESS;
    static const UINT kVk[] = {VK_LBUTTON, VK_MBUTTON, VK_RBUTTON};
    static const UINT kDown[] = {WM_LBUTTONDOWN, WM_MBUTTONDOWN, WM_RBUTTONDOWN};
    const int b = static_cast<int>(e->button) - 1;
    ui::SetKeyDown(kVk[b], down);
    if (!down) {
      PostMouse(*n, kDown[b] + 1, e->x, e->y);
      return TRUE;
    }
    UINT msg = kDown[b];
    const POINT origin = Desk().ContentOrigin(*n);
    POINT screen{origin.x + static_cast<LONG>(e->x), origin.y + static_cast<LONG>(e->y)};
    UINT hit;
    HWND target = MouseTarget(*n, screen, &hit);
    LastPress& last = Last();
    GtkSettings* settings = gtk_settings_get_default();
    gint dblTime = 400, dblDistance = 5;
    if (settings) g_object_get(settings, "gtk-double-click-time", &dblTime, "gtk-double-click-distance", &dblDistance, nullptr);
    const bool dbl = last.button == e->button && last.target == target && e->time - last.time <= static_cast<guint32>(dblTime) &&
                     std::abs(screen.x - last.at.x) <= dblDistance && std::abs(screen.y - last.at.y) <= dblDistance;
    if (dbl && target && WantsDoubleClicks(target)) msg = kDown[b] + 2;
    last = dbl ? LastPress{} : LastPress{e->button, e->time, screen, target};
    PostMouse(*n, msg, e->x, e->y);
    return TRUE;
  }

  static gboolean OnMotion(GtkWidget* area, GdkEventMotion* e, gpointer) {
    Native* n = Desk().FindByWidget(area);
    if (!n || !IsWindow(n->hwnd)) return FALSE;
    SyncModifiers(e->state);
    PostMouse(*n, WM_MOUSEMOVE, e->x, e->y);
    return TRUE;
  }

  static gboolean OnScroll(GtkWidget* area, GdkEventScroll* e, gpointer) {
    Native* n = Desk().FindByWidget(area);
    if (!n || !IsWindow(n->hwnd)) return FALSE;
    SyncModifiers(e->state);
    int delta = 0;
    if (e->direction == GDK_SCROLL_UP) delta = WHEEL_DELTA;
    else if (e->direction == GDK_SCROLL_DOWN) delta = -WHEEL_DELTA;
    else return TRUE;
    PostMouse(*n, WM_MOUSEWHEEL, e->x, e->y, static_cast<WPARAM>(static_cast<WORD>(static_cast<short>(delta))));
    return TRUE;
  }
};

void GtkDesktop::Connect(Native& n) {
  gtk_widget_add_events(n.area, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                                    GDK_SCROLL_MASK | GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK);
  gtk_widget_add_events(n.window, GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK | GDK_FOCUS_CHANGE_MASK);
  g_signal_connect(n.window, "key-press-event", G_CALLBACK(Input::OnKey), nullptr);
  g_signal_connect(n.window, "key-release-event", G_CALLBACK(Input::OnKey), nullptr);
  g_signal_connect(n.window, "focus-in-event", G_CALLBACK(Input::OnFocus), nullptr);
  g_signal_connect(n.window, "focus-out-event", G_CALLBACK(Input::OnFocus), nullptr);
  g_signal_connect(n.area, "button-press-event", G_CALLBACK(Input::OnButton), nullptr);
  g_signal_connect(n.area, "button-release-event", G_CALLBACK(Input::OnButton), nullptr);
  g_signal_connect(n.area, "motion-notify-event", G_CALLBACK(Input::OnMotion), nullptr);
  g_signal_connect(n.area, "scroll-event", G_CALLBACK(Input::OnScroll), nullptr);
  n.im = gtk_im_multicontext_new();
  g_signal_connect(n.im, "commit", G_CALLBACK(Input::OnCommit), n.window);
  g_signal_connect_swapped(n.area, "realize", G_CALLBACK(+[](GtkIMContext* im, GtkWidget* area) {
                             gtk_im_context_set_client_window(im, gtk_widget_get_window(area));
                           }), n.im);
}

void GtkDesktop::KeepTrigger(const GdkEvent* e) {
  if (trigger_) gdk_event_free(trigger_);
  trigger_ = gdk_event_copy(e);
}

void GtkDesktop::CaptureChanged(HWND capture) {
  // Motion keeps coming to the window that holds the capture, also outside it.
  GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
  if (!seat) return;
  HWND top = GetAncestor(capture, GA_ROOT);
  Native* n = top ? Find(top) : nullptr;
  GdkWindow* gw = n ? gtk_widget_get_window(n->area) : nullptr;
  if (gw && GetKeyState(VK_LBUTTON) >= 0 && GetKeyState(VK_RBUTTON) >= 0)
    gdk_seat_grab(seat, gw, GDK_SEAT_CAPABILITY_ALL_POINTING, TRUE, nullptr, nullptr, nullptr, nullptr);
  else if (!capture)
    gdk_seat_ungrab(seat);
}

}  // namespace gtkdesk
