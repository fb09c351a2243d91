// The window layer's own interface: resource tables, the message pump, simulated input, modal scripts,
// scripted menu choices, rendering to PNG and the backend seam. Tests and the headless host drive windows
// through it; a screen backend would feed real input through the same calls and present the rendered
// surface.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/commctrl.h"
#include "platform/ui/wingdi.h"
#include "platform/ui/winui.h"

namespace ui {

// A control of a dialog template; coordinates in dialog units.
struct DialogItemTemplate {
  std::string className;  // "Button", "Static", "Edit", "ComboBox", "ListBox", "SysTreeView32", ...
  std::string text;       // code page 1252
  int id = 0;
  DWORD style = 0;
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
};

struct DialogTemplate {
  int id = 0;
  std::string name;  // for templates addressed by name
  std::string caption;
  DWORD style = 0;
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  std::string fontFace = "MS Sans Serif";
  int fontSize = 8;
  int menuId = 0;
  std::vector<DialogItemTemplate> items;
};

struct MenuTemplateItem {
  std::string text;
  UINT id = 0;
  UINT flags = 0;  // MF_SEPARATOR, MF_GRAYED, MF_CHECKED; MF_POPUP for a submenu
  std::vector<MenuTemplateItem> children;
};

struct MenuTemplate {
  int id = 0;
  std::vector<MenuTemplateItem> items;
};

struct AccelTemplate {
  int id = 0;
  std::vector<ACCEL> entries;
};

struct ToolbarTemplate {
  int id = 0;
  int buttonWidth = 16, buttonHeight = 15;
  std::vector<UINT> buttons;  // command ids, 0 for a separator
};

// A bitmap or icon given as rows of palette characters.
struct ImageTemplate {
  int id = 0;
  bool icon = false;
  int width = 0, height = 0;
  std::vector<COLORREF> pixels;  // row-major; CLR_NONE is transparent
};

// A resource of its own type whose bytes come from a file, as `NAME TYPE "file"`. Name and type are ids or
// (when not defined as ids) upper-cased texts.
struct CustomResource {
  int id = 0;
  std::string name;  // empty for an id
  int typeId = 0;
  std::string type;  // empty for an id
  std::string bytes;
};

// Files a script names, by the name as written in the script, with their bytes (resources/Embed.cmake embeds
// them at build time).
using ResourceFiles = std::map<std::string, std::string>;

// A parsed resource script (.rc-like text).
struct ResourceSet {
  std::vector<DialogTemplate> dialogs;
  std::vector<std::pair<UINT, std::string>> strings;
  std::vector<MenuTemplate> menus;
  std::vector<AccelTemplate> accelerators;
  std::vector<ToolbarTemplate> toolbars;
  std::vector<ImageTemplate> images;
  std::vector<CustomResource> customs;
};

}  // namespace ui

namespace ui {

// ---- Resource tables ----
// Parses resource text (UTF-8; texts become code page 1252). On failure returns false with a message
// naming the line ("line 12: unknown control keyword 'SLIDER'"). A custom resource takes its bytes from
// files; one naming a file that files lacks fails.
bool ParseResourceScript(const std::string& text, ui::ResourceSet& out, std::string& error,
                         const ui::ResourceFiles& files = {});
void RegisterDialogTemplate(const ui::DialogTemplate& tmpl);  // replaces one with the same id or name
const ui::DialogTemplate* FindDialogTemplate(LPCSTR idOrName);
void RegisterMenuTemplate(const ui::MenuTemplate& tmpl);
void RegisterAccelTemplate(const ui::AccelTemplate& tmpl);
void RegisterToolbarTemplate(const ui::ToolbarTemplate& tmpl);
const ui::ToolbarTemplate* FindToolbarTemplate(int id);
void RegisterImageTemplate(const ui::ImageTemplate& tmpl);
// Registers every part of a set; strings go to the string table of platform/win (LoadString), custom
// resources to its resource table (FindResource).
void RegisterResourceSet(const ui::ResourceSet& set);

// ---- The pump ----
// Called for every message the pump takes, before it is translated and dispatched; TRUE when it handled the
// message (the class library installs its PreTranslateMessage chain here).
using PreTranslateHook = BOOL (*)(MSG* msg);
void SetPreTranslateHook(PreTranslateHook hook);
PreTranslateHook GetPreTranslateHook();
// Takes, pre-translates, translates and dispatches pending messages (posted ones, due timers, paints) until
// none is left or maxMessages were handled; returns the number handled.
int PumpMessages(int maxMessages = 100000);
// Moves the fake clock of platform/win forward (switching to it first when the real one runs) and pumps, so
// that due timers fire in order.
void AdvanceClock(int ms);

// ---- Simulated input (client coordinates of the window) ----
void MouseMove(HWND hwnd, int x, int y);
void Click(HWND hwnd, int x, int y);                 // left button down and up
void DoubleClick(HWND hwnd, int x, int y);
void RightClick(HWND hwnd, int x, int y);            // down, up; DefWindowProc then sends WM_CONTEXTMENU
void MouseWheel(HWND hwnd, int x, int y, int delta);
void ClickCenter(HWND hwnd);                         // a click in the middle of the client area
// Key press at the focus window (the active window when none has the focus); modifiers are held meanwhile:
// MK_SHIFT, MK_CONTROL, or FALT (0x10) for the Alt key.
void KeyPress(UINT vk, UINT modifiers = 0);
void TypeText(const std::string& text);              // WM_CHAR per character at the focus window
void SetKeyDown(UINT vk, bool down);                 // keyboard state as GetKeyState reports it

// ---- Modal dialogs ----
using ModalStep = std::function<void(HWND dialog)>;
struct ModalScript {
  std::string expect;  // when not empty, the dialog's caption or template id ("#504") must match
  std::vector<ModalStep> steps;
  ModalScript& Do(ModalStep step);
  ModalScript& Click(int controlId);                     // a click on the control
  ModalScript& SetText(int controlId, const std::string& text);
  ModalScript& Check(int controlId, UINT state);
  ModalScript& Select(int controlId, int index);         // combo box, list box: selection by the user
  ModalScript& Key(UINT vk, UINT modifiers = 0);
  ModalScript& ChooseMenu(UINT command);                 // the next popup menu's choice
  ModalScript& Wait(int ms);                             // the clock moves on (timers fire)
  ModalScript& Close(INT_PTR result);                    // EndDialog
};
void PushModalScript(ModalScript script);
int PendingModalScripts();
void ClearModalScripts();
// Failures of modal dialogs since the last call (no script, script ended with the dialog open, wrong dialog).
std::vector<std::string> TakeModalFailures();
// Runs the modal loop of a dialog that already exists (the class library's CDialog::DoModal uses it); returns
// the EndDialog result, or -1 after a failure (the dialog is destroyed then).
INT_PTR RunModalLoop(HWND dialog);
bool IsInModalLoop(HWND dialog);

// ---- Popup menus ----
struct MenuItemView {
  std::string text;
  UINT id = 0;
  UINT flags = 0;  // MF_SEPARATOR, MF_CHECKED, MF_GRAYED, MF_POPUP
  std::vector<MenuItemView> children;
};
// The next TrackPopupMenu chooses this command (0 chooses nothing). By path: "Datei\Öffnen".
void PushMenuChoice(UINT command);
void PushMenuChoiceByPath(const std::string& path);
void ClearMenuChoices();
std::vector<MenuItemView> DescribeMenu(HMENU menu);
// The last menu TrackPopupMenu showed, and where.
std::vector<MenuItemView> LastTrackedMenu();
POINT LastTrackedMenuPoint();

// ---- Rendering ----
struct Primitive {
  enum Kind { Fill, Line, Rect, Ellipse, Polygon, Text, Image, Frame };
  Kind kind = Fill;
  HWND window = nullptr;       // the window painting it
  RECT bounds{};               // device pixels of the rendered picture
  COLORREF color = 0;          // fill, pen or text colour
  std::string text;            // Text: code page 1252
  std::string face;            // Text: the logical face name
  int height = 0;              // Text: the font's cell height in pixels
  int weight = 0;
};
struct Rendering {
  int width = 0;
  int height = 0;
  std::vector<Primitive> primitives;
  // Texts drawn (in order), and the first primitive showing text containing `part` (nullptr when none).
  std::vector<std::string> Texts() const;
  const Primitive* FindText(const std::string& part) const;
  // The colour of a pixel of the picture (0xFFFFFFFF outside it).
  COLORREF PixelAt(int x, int y) const;
  std::shared_ptr<void> surface;  // the rendered picture (backend private)
};
// Paints the window with its visible children into a picture of its window size.
Rendering RenderWindow(HWND hwnd);
// Writes the picture as a PNG file; false when it cannot be written.
bool SavePng(const Rendering& rendering, const std::string& hostPath);
bool RenderWindowToPng(HWND hwnd, const std::string& hostPath);

// ---- Backend seam ----
// A screen backend presents windows: it is told when a top-level window needs to be shown again and feeds
// input through the simulated-input calls above.
class Backend {
 public:
  virtual ~Backend() = default;
  virtual void WindowChanged(HWND topLevel) = 0;
};
void SetBackend(Backend* backend);

// ---- Fonts ----
// The Liberation face that stands in for a face name ("MS Sans Serif", "Arial" -> "Liberation Sans",
// "Times New Roman" -> "Liberation Serif", "Courier New" -> "Liberation Mono").
std::string ResolveFace(const std::string& face);

// ---- State ----
// The last failure of the layer in words (bad handle, recursion, unknown class), for tests and logs.
std::string LastUiError();
// Destroys every window, empties the queue, timers, scripts, menu choices, clipboard, capture and focus, and
// restores system colours (between tests).
void ResetForTests();
// Called for every window right before it gets WM_NCCREATE; the class library attaches its objects here.
using CreateHook = void (*)(HWND hwnd, LPCREATESTRUCT cs);
void SetCreateHook(CreateHook hook);
// Called for every window after WM_NCDESTROY, when its handle is no longer valid.
using DestroyHook = void (*)(HWND hwnd);
void SetDestroyHook(DestroyHook hook);
// Window count (live windows in the table).
int WindowCount();
// MessageBeep calls so far (a desktop also sounds them).
unsigned long BeepCount();

}  // namespace ui
