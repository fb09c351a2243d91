// Popup menus of the layer (TrackPopupMenu) as the desktop's menus: items, separators, checks, grayed items
// and submenus from the layer's menu; the loop runs until the menu closes.
#include "platform/gtk/gtkdesk.h"
#include "platform/win/codepage.h"

namespace gtkdesk {

namespace {

struct Tracking {
  UINT chosen = 0;
  bool open = true;
};

// "&Datei\tStrg+D" as a mnemonic label ("_Datei    Strg+D").
std::string LabelOf(const std::string& cp1252) {
  std::string out;
  for (size_t i = 0; i < cp1252.size(); ++i) {
    const char c = cp1252[i];
    if (c == '&' && i + 1 < cp1252.size() && cp1252[i + 1] == '&') {
      out += '&';
      ++i;
    } else if (c == '&') {
      out += '_';
    } else if (c == '_') {
      out += "__";
    } else if (c == '\t') {
      out += "    ";
    } else {
      out += c;
    }
  }
  return winplat::Cp1252ToUtf8(out);
}

void Chosen(GtkMenuItem* item, gpointer data) {
  static_cast<Tracking*>(data)->chosen = GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(item), "command"));
}

GtkWidget* BuildMenu(const std::vector<ui::MenuItemView>& items, Tracking* t) {
  GtkWidget* menu = gtk_menu_new();
  for (const ui::MenuItemView& v : items) {
    GtkWidget* item;
    if (v.flags & MF_SEPARATOR) {
      item = gtk_separator_menu_item_new();
    } else if (v.flags & MF_CHECKED) {
      item = gtk_check_menu_item_new_with_mnemonic(LabelOf(v.text).c_str());
      gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item), TRUE);
    } else {
      item = gtk_menu_item_new_with_mnemonic(LabelOf(v.text).c_str());
    }
    if (v.flags & MF_GRAYED) gtk_widget_set_sensitive(item, FALSE);
    if (v.flags & MF_POPUP) {
      gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), BuildMenu(v.children, t));
    } else if (!(v.flags & MF_SEPARATOR)) {
      g_object_set_data(G_OBJECT(item), "command", GUINT_TO_POINTER(v.id));
      g_signal_connect(item, "activate", G_CALLBACK(Chosen), t);
    }
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
  }
  return menu;
}

}  // namespace

UINT GtkDesktop::TrackMenu(HMENU menu, int x, int y, HWND owner) {
  Tracking t;
  GtkWidget* popup = BuildMenu(ui::DescribeMenu(menu), &t);
  g_signal_connect(popup, "deactivate", G_CALLBACK(+[](GtkMenuShell*, gpointer data) {
                     static_cast<Tracking*>(data)->open = false;
                   }), &t);
  HWND top = GetAncestor(owner, GA_ROOT);
  Native* n = top ? Find(top) : nullptr;
  GdkWindow* at = n ? gtk_widget_get_window(n->area) : nullptr;
  if (!at) {
    for (auto& kv : natives_)
      if (kv.second->shown && (at = gtk_widget_get_window(kv.second->area))) {
        n = kv.second.get();
        break;
      }
  }
  if (!at) {
    gtk_widget_destroy(popup);
    return 0;
  }
  const POINT o = ContentOrigin(*n);
  const GdkRectangle r{x - o.x, y - o.y, 1, 1};
  gtk_widget_show_all(popup);
  // Popped up with the key or button event that asked for it: the layer handles input after GTK delivered it,
  // so GTK has no current event to take.
  gtk_menu_popup_at_rect(GTK_MENU(popup), at, &r, GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST, Trigger());
  // The loop runs until the menu closes (a choice, a click elsewhere, Escape) or the program quits.
  RunUntil([&t] { return !t.open; });
  for (int i = 0; i < 100 && g_main_context_pending(nullptr); ++i) g_main_context_iteration(nullptr, FALSE);
  gtk_widget_destroy(popup);
  return t.chosen;
}

}  // namespace gtkdesk
