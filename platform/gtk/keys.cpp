// Virtual keys of the desktop's key events: the key's unshifted symbol decides (so Shift+1 is still the key
// '1'), punctuation and the German letters on their usual keys.
#include <gdk/gdkkeysyms.h>

#include "platform/gtk/gtkdesk.h"

namespace gtkdesk {

namespace {

struct KeyRow {
  guint keyval;
  UINT vk;
};

constexpr KeyRow kKeys[] = {
    {GDK_KEY_Return, VK_RETURN},      {GDK_KEY_KP_Enter, VK_RETURN},     {GDK_KEY_ISO_Enter, VK_RETURN},
    {GDK_KEY_Escape, VK_ESCAPE},      {GDK_KEY_Tab, VK_TAB},             {GDK_KEY_ISO_Left_Tab, VK_TAB},
    {GDK_KEY_BackSpace, VK_BACK},     {GDK_KEY_space, VK_SPACE},         {GDK_KEY_Left, VK_LEFT},
    {GDK_KEY_Up, VK_UP},              {GDK_KEY_Right, VK_RIGHT},         {GDK_KEY_Down, VK_DOWN},
    {GDK_KEY_Home, VK_HOME},          {GDK_KEY_End, VK_END},             {GDK_KEY_Page_Up, VK_PRIOR},
    {GDK_KEY_Page_Down, VK_NEXT},     {GDK_KEY_Insert, VK_INSERT},       {GDK_KEY_Delete, VK_DELETE},
    {GDK_KEY_KP_Left, VK_LEFT},       {GDK_KEY_KP_Up, VK_UP},            {GDK_KEY_KP_Right, VK_RIGHT},
    {GDK_KEY_KP_Down, VK_DOWN},       {GDK_KEY_KP_Home, VK_HOME},        {GDK_KEY_KP_End, VK_END},
    {GDK_KEY_KP_Page_Up, VK_PRIOR},   {GDK_KEY_KP_Page_Down, VK_NEXT},   {GDK_KEY_KP_Insert, VK_INSERT},
    {GDK_KEY_KP_Delete, VK_DELETE},   {GDK_KEY_Shift_L, VK_SHIFT},       {GDK_KEY_Shift_R, VK_SHIFT},
    {GDK_KEY_Control_L, VK_CONTROL},  {GDK_KEY_Control_R, VK_CONTROL},   {GDK_KEY_Alt_L, VK_MENU},
    {GDK_KEY_Alt_R, VK_MENU},         {GDK_KEY_Meta_L, VK_MENU},         {GDK_KEY_Pause, VK_PAUSE},
    {GDK_KEY_Caps_Lock, VK_CAPITAL},  {GDK_KEY_Num_Lock, VK_NUMLOCK},    {GDK_KEY_Scroll_Lock, VK_SCROLL},
    {GDK_KEY_Menu, VK_APPS},          {GDK_KEY_Print, VK_SNAPSHOT},      {GDK_KEY_KP_Multiply, VK_MULTIPLY},
    {GDK_KEY_KP_Add, VK_ADD},         {GDK_KEY_KP_Subtract, VK_SUBTRACT}, {GDK_KEY_KP_Decimal, VK_DECIMAL},
    {GDK_KEY_KP_Separator, VK_SEPARATOR}, {GDK_KEY_KP_Divide, VK_DIVIDE},
    // The keys beside the letters, as the German and the US layouts place them.
    {GDK_KEY_adiaeresis, 0xDE},       {GDK_KEY_odiaeresis, 0xC0},        {GDK_KEY_udiaeresis, 0xBA},
    {GDK_KEY_ssharp, 0xDB},           {GDK_KEY_dead_circumflex, 0xDC},   {GDK_KEY_dead_acute, 0xDD},
    {GDK_KEY_dead_grave, 0xDD},       {GDK_KEY_numbersign, 0xBF},        {GDK_KEY_less, 0xE2},
    {GDK_KEY_plus, 0xBB},             {GDK_KEY_equal, 0xBB},             {GDK_KEY_comma, 0xBC},
    {GDK_KEY_minus, 0xBD},            {GDK_KEY_period, 0xBE},            {GDK_KEY_semicolon, 0xBA},
    {GDK_KEY_slash, 0xBF},            {GDK_KEY_grave, 0xC0},             {GDK_KEY_bracketleft, 0xDB},
    {GDK_KEY_backslash, 0xDC},        {GDK_KEY_bracketright, 0xDD},      {GDK_KEY_apostrophe, 0xDE},
};

UINT KeyOfSymbol(guint keyval) {
  if (keyval >= GDK_KEY_a && keyval <= GDK_KEY_z) return static_cast<UINT>('A' + (keyval - GDK_KEY_a));
  if (keyval >= GDK_KEY_A && keyval <= GDK_KEY_Z) return static_cast<UINT>(keyval);
  if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9) return static_cast<UINT>(keyval);
  if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F12) return static_cast<UINT>(VK_F1 + (keyval - GDK_KEY_F1));
  if (keyval >= GDK_KEY_KP_0 && keyval <= GDK_KEY_KP_9) return static_cast<UINT>(VK_NUMPAD0 + (keyval - GDK_KEY_KP_0));
  for (const KeyRow& r : kKeys)
    if (r.keyval == keyval) return r.vk;
  return 0;
}

}  // namespace

UINT VirtualKeyOf(const GdkEventKey* e) {
  // The keypad and the function keys by their own symbol (Num Lock decides the keypad's digits).
  if (UINT vk = KeyOfSymbol(e->keyval); vk && (e->keyval >= GDK_KEY_KP_Space && e->keyval <= GDK_KEY_KP_9)) return vk;
  guint base = 0;
  GdkKeymap* map = gdk_keymap_get_for_display(gdk_window_get_display(e->window));
  if (gdk_keymap_translate_keyboard_state(map, e->hardware_keycode, static_cast<GdkModifierType>(0), e->group, &base,
                                          nullptr, nullptr, nullptr)) {
    if (UINT vk = KeyOfSymbol(base)) return vk;
  }
  return KeyOfSymbol(e->keyval);
}

int ControlCharOf(UINT vk, bool ctrl) {
  if (ctrl && vk >= 'A' && vk <= 'Z') return static_cast<int>(vk - 'A' + 1);
  switch (vk) {
    case VK_RETURN: return '\r';
    case VK_BACK: return 8;
    case VK_TAB: return 9;
    case VK_ESCAPE: return 27;
  }
  return -1;
}

}  // namespace gtkdesk
