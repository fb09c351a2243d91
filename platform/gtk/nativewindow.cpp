// Native windows for the layer's visible top-level windows: made when one shows, moved and sized with it (and
// it with them when the user moves or sizes them), painted from the layer's rendering of the window, dropped
// when it is destroyed. Layer calls only mark windows as changed; the loop applies the changes.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gtk/gtkdesk.h"
#include "platform/win/codepage.h"

namespace gtkdesk {

namespace {

bool IsTopLevelShown(HWND h) {
  return IsWindow(h) && !(GetWindowLongPtr(h, GWL_STYLE) & WS_CHILD) && IsWindowVisible(h);
}

bool HasCaption(HWND h) { return (GetWindowLongPtr(h, GWL_STYLE) & WS_CAPTION) == WS_CAPTION; }

// The part of the window the native window shows, in screen coordinates.
RECT ContentRect(HWND h, bool decorated) {
  RECT r{};
  if (decorated) {
    GetClientRect(h, &r);
    POINT o{0, 0};
    ClientToScreen(h, &o);
    OffsetRect(&r, o.x, o.y);
  } else {
    GetWindowRect(h, &r);
  }
  return r;
}

std::string Title(HWND h) {
  char buf[1024] = {};
  GetWindowText(h, buf, sizeof buf);
  return winplat::Cp1252ToUtf8(buf);
}

// The device-pixel rectangle in which two pictures of one window differ (empty when they are equal); the
// whole picture when their sizes differ or there is no earlier one.
cairo_rectangle_int_t ChangedArea(cairo_surface_t* before, cairo_surface_t* after) {
  const int w = cairo_image_surface_get_width(after), h = cairo_image_surface_get_height(after);
  if (!before || cairo_image_surface_get_width(before) != w || cairo_image_surface_get_height(before) != h ||
      cairo_image_surface_get_stride(before) != cairo_image_surface_get_stride(after))
    return {0, 0, w, h};
  const int stride = cairo_image_surface_get_stride(after);
  const unsigned char* a = cairo_image_surface_get_data(before);
  const unsigned char* b = cairo_image_surface_get_data(after);
  int top = h, bottom = 0, left = w, right = 0;
  for (int y = 0; y < h; ++y) {
    const auto* ra = reinterpret_cast<const uint32_t*>(a + static_cast<size_t>(y) * stride);
    const auto* rb = reinterpret_cast<const uint32_t*>(b + static_cast<size_t>(y) * stride);
    if (std::memcmp(ra, rb, static_cast<size_t>(w) * 4) == 0) continue;
    top = std::min(top, y);
    bottom = y + 1;
    int x0 = 0, x1 = w;
    while (x0 < x1 && ra[x0] == rb[x0]) ++x0;
    while (x1 > x0 && ra[x1 - 1] == rb[x1 - 1]) --x1;
    left = std::min(left, x0);
    right = std::max(right, x1);
  }
  if (bottom <= top) return {0, 0, 0, 0};
  return {left, top, right - left, bottom - top};
}

gboolean OnDraw(GtkWidget* area, cairo_t* cr, gpointer) {
  Native* n = Desk().FindByWidget(area);
  if (!n || !IsWindow(n->hwnd)) return TRUE;
  if (!n->picture) Desk().PresentWindowOf(n->hwnd);
  if (!n->picture) return TRUE;
  cairo_set_source_surface(cr, static_cast<cairo_surface_t*>(n->picture.get()), -n->pictureOffset.x,
                           -n->pictureOffset.y);
  cairo_paint(cr);
  ++Desk().paints;
  return TRUE;
}

// The user moved or sized the window: the layer's window follows.
gboolean OnConfigure(GtkWidget* window, GdkEventConfigure* e, gpointer) {
  Native* n = Desk().FindByWidget(window);
  if (!n || !IsWindow(n->hwnd)) return FALSE;
  int x = e->x, y = e->y;
  if (GdkWindow* gw = gtk_widget_get_window(n->area)) gdk_window_get_origin(gw, &x, &y);
  const RECT now{x, y, x + e->width, y + e->height};
  if (EqualRect(&now, &n->applied)) return FALSE;
  RECT wr, content = ContentRect(n->hwnd, n->decorated);
  GetWindowRect(n->hwnd, &wr);
  n->applied = now;
  SetWindowPos(n->hwnd, nullptr, now.left - (content.left - wr.left), now.top - (content.top - wr.top),
               (now.right - now.left) + (wr.right - wr.left) - (content.right - content.left),
               (now.bottom - now.top) + (wr.bottom - wr.top) - (content.bottom - content.top),
               SWP_NOZORDER | SWP_NOACTIVATE);
  return FALSE;
}

// The close box asks the window to close, as its system menu would.
gboolean OnDelete(GtkWidget* window, GdkEvent*, gpointer) {
  Native* n = Desk().FindByWidget(window);
  if (n && IsWindow(n->hwnd) && IsWindowEnabled(n->hwnd)) PostMessage(n->hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
  return TRUE;
}

// The window system or another program destroyed the window (the layer drops its native windows itself, never
// through this event): the desktop has taken it away.
gboolean OnDestroyedFromOutside(GtkWidget* window, GdkEvent*, gpointer) {
  if (Desk().FindByWidget(window)) Lost("a window was destroyed from outside");
  return FALSE;
}

}  // namespace

Native* GtkDesktop::Find(HWND h) {
  auto it = natives_.find(h);
  return it == natives_.end() ? nullptr : it->second.get();
}

Native* GtkDesktop::FindByWidget(GtkWidget* w) {
  for (auto& kv : natives_)
    if (kv.second->window == w || kv.second->area == w) return kv.second.get();
  return nullptr;
}

void GtkDesktop::WindowChanged(HWND topLevel) {
  if (rendering_) return;
  changed_.insert(topLevel);
}

void GtkDesktop::Create(HWND h) {
  auto n = std::make_unique<Native>();
  n->hwnd = h;
  n->decorated = HasCaption(h);
  n->window = gtk_window_new(n->decorated ? GTK_WINDOW_TOPLEVEL : GTK_WINDOW_POPUP);
  n->area = gtk_drawing_area_new();
  gtk_container_add(GTK_CONTAINER(n->window), n->area);
  gtk_window_set_gravity(GTK_WINDOW(n->window), GDK_GRAVITY_STATIC);
  const LONG_PTR style = GetWindowLongPtr(h, GWL_STYLE);
  gtk_window_set_resizable(GTK_WINDOW(n->window), (style & WS_THICKFRAME) != 0);
  if (!n->decorated) gtk_window_set_type_hint(GTK_WINDOW(n->window), GDK_WINDOW_TYPE_HINT_POPUP_MENU);
  HWND owner = GetAncestor(GetWindow(h, GW_OWNER), GA_ROOT);
  if (Native* o = owner ? Find(owner) : nullptr) gtk_window_set_transient_for(GTK_WINDOW(n->window), GTK_WINDOW(o->window));
  if (ui::IsInModalLoop(h)) gtk_window_set_modal(GTK_WINDOW(n->window), TRUE);
  g_signal_connect(n->area, "draw", G_CALLBACK(OnDraw), nullptr);
  g_signal_connect(n->window, "configure-event", G_CALLBACK(OnConfigure), nullptr);
  g_signal_connect(n->window, "delete-event", G_CALLBACK(OnDelete), nullptr);
  g_signal_connect(n->window, "destroy-event", G_CALLBACK(OnDestroyedFromOutside), nullptr);
  Connect(*n);
  natives_[h] = std::move(n);
}

void GtkDesktop::Drop(HWND h) {
  auto it = natives_.find(h);
  if (it == natives_.end()) return;
  std::unique_ptr<Native> n = std::move(it->second);
  natives_.erase(it);
  if (n->im) g_object_unref(n->im);
  gtk_widget_destroy(n->window);
}

void GtkDesktop::Sync() {
  // Native windows of destroyed layer windows go first.
  std::vector<HWND> gone;
  for (auto& kv : natives_)
    if (!IsWindow(kv.first)) gone.push_back(kv.first);
  for (HWND h : gone) Drop(h);
  std::set<HWND> changed;
  changed.swap(changed_);
  for (HWND h : changed) {
    if (!h || !IsWindow(h)) continue;
    Native* n = Find(h);
    if (!IsTopLevelShown(h)) {
      if (n && n->shown) {
        gtk_widget_hide(n->window);
        n->shown = false;
      }
      continue;
    }
    if (!n) {
      Create(h);
      n = Find(h);
    }
    n->dirty = true;
    const RECT want = ContentRect(h, n->decorated);
    const std::string title = Title(h);
    if (title != n->title) {
      n->title = title;
      gtk_window_set_title(GTK_WINDOW(n->window), title.c_str());
    }
    const int cw = std::max<int>(1, want.right - want.left), ch = std::max<int>(1, want.bottom - want.top);
    if (!EqualRect(&want, &n->applied)) {
      n->applied = want;
      if (!n->shown) gtk_window_set_default_size(GTK_WINDOW(n->window), cw, ch);
      // A window the user cannot size takes its content's request as its size.
      if (!gtk_window_get_resizable(GTK_WINDOW(n->window))) gtk_widget_set_size_request(n->area, cw, ch);
      gtk_window_resize(GTK_WINDOW(n->window), cw, ch);
      gtk_window_move(GTK_WINDOW(n->window), want.left, want.top);
    }
    if (!n->shown) {
      gtk_widget_show_all(n->window);
      n->shown = true;
    }
  }
  // The layer activated a window (a dialog that shows, a window brought forward): the desktop does too.
  HWND active = GetActiveWindow();
  if (active != lastActive_) {
    lastActive_ = active;
    if (Native* n = active ? Find(active) : nullptr; n && n->shown && n->decorated)
      gtk_window_present(GTK_WINDOW(n->window));
  }
}

bool GtkDesktop::PresentWindowOf(HWND h) {
  HWND top = GetAncestor(h, GA_ROOT);
  Native* n = top ? Find(top) : nullptr;
  if (!n || !n->shown) return false;
  ++rendering_;
  // A HiDPI screen gets a picture of its own device pixels.
  ui::Rendering r = ui::RenderWindowAtScale(top, gtk_widget_get_scale_factor(n->area));
  --rendering_;
  n = Find(top);
  if (!n) return true;
  RECT wr, content = ContentRect(top, n->decorated);
  GetWindowRect(top, &wr);
  const POINT offset{content.left - wr.left, content.top - wr.top};
  // Only what changed is drawn again (and sent to the display); a picture that did not change still gets a
  // paint of one pixel, so that a caller waiting for the next paint is answered.
  const int scale = std::max(1, gtk_widget_get_scale_factor(n->area));
  cairo_rectangle_int_t area{0, 0, 0, 0};
  const bool whole = !n->picture || offset.x != n->pictureOffset.x || offset.y != n->pictureOffset.y;
  if (!whole)
    area = ChangedArea(static_cast<cairo_surface_t*>(n->picture.get()), static_cast<cairo_surface_t*>(r.surface.get()));
  n->picture = r.surface;
  n->pictureOffset = offset;
  n->dirty = false;
  if (whole) {
    gtk_widget_queue_draw(n->area);
  } else {
    const int x0 = area.x / scale - offset.x, y0 = area.y / scale - offset.y;
    const int x1 = (area.x + area.width + scale - 1) / scale - offset.x;
    const int y1 = (area.y + area.height + scale - 1) / scale - offset.y;
    gtk_widget_queue_draw_area(n->area, std::max(0, x0), std::max(0, y0), std::max(1, x1 - std::max(0, x0)),
                               std::max(1, y1 - std::max(0, y0)));
  }
  // Drawn now rather than at the frame clock's next tick, which would add up to a frame to every key's answer.
  if (GdkWindow* gw = gtk_widget_get_window(n->area)) {
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gdk_window_process_updates(gw, TRUE);
    G_GNUC_END_IGNORE_DEPRECATIONS
  }
  return true;
}

void GtkDesktop::PresentDirty() {
  std::vector<HWND> dirty;
  for (auto& kv : natives_)
    if (kv.second->dirty && kv.second->shown) dirty.push_back(kv.first);
  for (HWND h : dirty) PresentWindowOf(h);
}

void GtkDesktop::ApplyCursor() {
  const int id = ui::CursorResourceId(GetCursor());
  if (id == appliedCursor_) return;
  appliedCursor_ = id;
  const char* name = "default";
  switch (id) {
    case 32513: name = "text"; break;
    case 32514: name = "wait"; break;
    case 32515: name = "crosshair"; break;
    case 32642: name = "nwse-resize"; break;
    case 32643: name = "nesw-resize"; break;
    case 32644: name = "ew-resize"; break;
    case 32645: name = "ns-resize"; break;
    case 32646: name = "move"; break;
    case 32648: name = "not-allowed"; break;
    case 32649: name = "pointer"; break;
    case 32650: name = "progress"; break;
  }
  for (auto& kv : natives_) {
    GdkWindow* gw = gtk_widget_get_window(kv.second->area);
    if (!gw) continue;
    GdkCursor* c = gdk_cursor_new_from_name(gdk_window_get_display(gw), name);
    gdk_window_set_cursor(gw, c);
    if (c) g_object_unref(c);
  }
}

}  // namespace gtkdesk
