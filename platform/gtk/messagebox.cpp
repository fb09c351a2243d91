// Message boxes on screen while the desktop runs: a dialog of the layer with the icon's sign, the text and the
// buttons of the box's type (its default button focused); Escape and the close box answer as Cancel where the
// box has one (OK for a box with only OK). The box is still recorded in the message box log.
#include <algorithm>
#include <sstream>

#include "platform/gtk/gtkdesk.h"
#include "platform/win/winplat_msgbox.h"
#include "platform/win/winuser.h"

namespace gtkdesk {

namespace {

struct BoxButton {
  int id;
  const char* text;
};

std::vector<BoxButton> ButtonsOf(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Abbrechen"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, "Abbrechen"}, {IDRETRY, "&Wiederholen"}, {IDIGNORE, "&Ignorieren"}};
    case MB_YESNOCANCEL: return {{IDYES, "&Ja"}, {IDNO, "&Nein"}, {IDCANCEL, "Abbrechen"}};
    case MB_YESNO: return {{IDYES, "&Ja"}, {IDNO, "&Nein"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "&Wiederholen"}, {IDCANCEL, "Abbrechen"}};
  }
  return {{IDOK, "OK"}};
}

const char* SignOf(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return "(X)";
    case MB_ICONQUESTION: return "(?)";
    case MB_ICONEXCLAMATION: return "(!)";
    case MB_ICONASTERISK: return "(i)";
  }
  return nullptr;
}

struct BoxRun {
  int escapeAnswer;  // for a box without Cancel; 0 when Escape does nothing
  int focusId;
};

INT_PTR CALLBACK BoxProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) {
    SetWindowLongPtr(h, DWLP_USER, lp);
    SetFocus(GetDlgItem(h, reinterpret_cast<BoxRun*>(lp)->focusId));
    return FALSE;
  }
  if (msg == WM_COMMAND && HIWORD(wp) == BN_CLICKED) {
    const BoxRun* run = reinterpret_cast<const BoxRun*>(GetWindowLongPtr(h, DWLP_USER));
    const int id = LOWORD(wp);
    if (id == IDCANCEL && !GetDlgItem(h, IDCANCEL)) {
      // Escape or the close box: a box with only OK answers OK, one with Yes and No nothing.
      if (run && run->escapeAnswer) EndDialog(h, run->escapeAnswer);
      return TRUE;
    }
    EndDialog(h, id);
    return TRUE;
  }
  return FALSE;
}

int ShowBox(HWND owner, const std::string& text, const std::string& caption, UINT type) {
  const std::vector<BoxButton> buttons = ButtonsOf(type);
  const int defIndex = std::min<int>(static_cast<int>((type & MB_DEFMASK) >> 8), static_cast<int>(buttons.size()) - 1);
  BoxRun run{(type & MB_TYPEMASK) == MB_OK ? IDOK : 0, buttons[static_cast<size_t>(defIndex)].id};

  // The size in dialog units from the text's lines (about 4 units a character, 8 a line; long lines wrap).
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  if (lines.empty()) lines.emplace_back();
  int longest = 0, rows = 0;
  for (const std::string& l : lines) {
    longest = std::max<int>(longest, static_cast<int>(l.size()));
    rows += 1 + static_cast<int>(l.size()) / 70;
  }
  const char* sign = SignOf(type);
  const short textX = sign ? 34 : 10;
  const short textW = static_cast<short>(std::clamp(longest * 4 + 8, 100, 290));
  const short textH = static_cast<short>(rows * 9 + 2);
  const short buttonsW = static_cast<short>(buttons.size() * 56 - 6);
  const short width = static_cast<short>(std::max<int>(textX + textW + 10, buttonsW + 20));
  const short buttonsY = static_cast<short>(std::max<int>(10 + textH, sign ? 34 : 0) + 10);

  ui::DialogTemplate t;
  t.caption = caption;
  t.style = DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU;
  t.cx = width;
  t.cy = static_cast<short>(buttonsY + 14 + 8);
  if (sign) t.items.push_back({"Static", sign, -1, WS_CHILD | WS_VISIBLE | SS_CENTER, 0, 8, 10, 20, 12});
  t.items.push_back({"Static", text, 0xFFFF, WS_CHILD | WS_VISIBLE | SS_LEFT, 0, textX, 10, textW, textH});
  short x = static_cast<short>((width - buttonsW) / 2);
  for (size_t i = 0; i < buttons.size(); ++i, x = static_cast<short>(x + 56)) {
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (static_cast<int>(i) == defIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    t.items.push_back({"Button", buttons[i].text, buttons[i].id, style, 0, x, buttonsY, 50, 14});
  }
  HWND parent = GetAncestor(owner ? owner : GetActiveWindow(), GA_ROOT);
  const INT_PTR r = DialogBoxIndirectParam(nullptr, &t, parent, BoxProc, reinterpret_cast<LPARAM>(&run));
  return r > 0 ? static_cast<int>(r) : winplat::DefaultMessageBoxAnswer(type);
}

}  // namespace

void InstallMessageBoxes() { winplat::SetMessageBoxPresenter(ShowBox); }

}  // namespace gtkdesk
