#include "host/EditSession.h"

#include "framework/DlgQuvoApp.h"
#include "framework/InterfaceProtocol.h"
#include "host/DesktopBackend.h"
#include "platform/mfc/AfxWin.h"
#include "platform/ui/uidesktop.h"
#include "platform/win/codepage.h"
#include "platform/win/errhandlingapi.h"
#include "platform/win/pathmap.h"
#include "platform/win/winplat_files.h"
#include "platform/win/winplat_process.h"
#include "platform/win/winuser.h"

namespace {

// The frame is the host program's window; the boxes of the editor in it carry the application's title.
const char kHostName[] = "tragon2005";

}  // namespace

// The top-level window: its client area holds the client window with the module's dialog; the close box
// asks the session.
class EditSession::FrameWindow : public CWnd {
 public:
  explicit FrameWindow(EditSession& session) : m_session(session) {}

 protected:
  // The frame's own key, Ctrl+S, met on the way up from the focus window as every window of the chain
  // pre-translates a message (the module's "PreTranslateMessage" walks the same chain).
  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message == WM_KEYDOWN && msg->wParam == 'S' && ::GetKeyState(VK_CONTROL) < 0 &&
        ::GetKeyState(VK_MENU) >= 0) {
      m_session.Save();
      return TRUE;
    }
    return CWnd::PreTranslateMessage(msg);
  }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_SIZE:
        m_session.Layout();
        break;
      case WM_CLOSE:
        if (m_session.QueryClose()) DestroyWindow();
        return 0;
      case WM_ACTIVATE:
        // The focus leaves with the frame and comes back to where it was.
        if (LOWORD(wParam) == WA_INACTIVE) {
          HWND focus = ::GetFocus();
          if (focus && ::IsChild(m_hWnd, focus)) m_lastFocus = focus;
        }
        break;
      case WM_SETFOCUS:
        if (m_lastFocus && ::IsWindow(m_lastFocus) && ::IsChild(m_hWnd, m_lastFocus)) {
          ::SetFocus(m_lastFocus);
          return 0;
        }
        break;
      case WM_DESTROY:
        m_session.m_ended = true;
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }

 private:
  EditSession& m_session;
  HWND m_lastFocus = nullptr;
};

EditSession::EditSession(CProgDB& table) : m_table(table) {
  m_msgId = RegisterInterfaceObject(&m_msg, "MSG*");
  ui::SetDesktopLostHook([this](const std::string& why) { return Rescue(why); });
}

EditSession::~EditSession() {
  ui::SetDesktopLostHook(nullptr);
  // The host owns the dialog the module made; it goes before the frame that holds it.
  if (m_dialogId) delete FindInterfaceObjectAs<CWnd>(m_dialogId, "CWnd*");
  if (m_clientId) UnregisterInterfaceObject(m_clientId);
  m_client.reset();
  m_frame.reset();
  if (m_position.doc) QXDOM_CloseDoc(m_position.doc);
  UnregisterInterfaceObject(m_msgId);
}

HWND EditSession::Frame() const { return m_frame ? m_frame->GetSafeHwnd() : nullptr; }

HWND EditSession::Dialog() const {
  CWnd* dialog = m_dialogId ? FindInterfaceObjectAs<CWnd>(m_dialogId, "CWnd*") : nullptr;
  return dialog ? dialog->GetSafeHwnd() : nullptr;
}

bool EditSession::IsOpen() const { return Frame() && ::IsWindow(Frame()) && !m_ended; }

bool EditSession::Open(const std::string& file, std::string* why) {
  if (!OpenPositionFile(m_table, file, m_position, why)) return false;
  *why = NewerVersionReason(m_position.doc, *m_position.entry);
  if (!why->empty()) {
    *why += "; not opened";
    return false;
  }
  if (!Show(file, why)) return false;
  m_position.entry->SetData(m_dialogId, DocumentValue(m_position.doc));
  m_saved = Fingerprint();
  return true;
}

bool EditSession::New(const std::string& file, std::string* why) {
  CProgDB::CProgEntry* entry = m_table.FindEntry("Quvo", "");
  if (!entry) {
    *why = "this installation has no calculation sheet program; not made";
    return false;
  }
  // Nothing is put at the name before the new position is complete, and nothing there is overwritten.
  *why = CannotMakeReason(file);
  if (!why->empty()) return false;
  m_position.host = std::filesystem::absolute(file);
  m_position.entry = entry;
  m_position.win = winplat::BindHostPath(m_position.host.string()).c_str();
  if (!Show(file, why)) return false;
  m_position.doc = DocumentFromValue(entry->CreateEmptyDoc(m_dialogId));
  HQXELEM root = QXDOM_GetRootElement(m_position.doc);
  if (!root) {
    *why = "the program made no empty position; not made";
    return false;
  }
  // The host made the document for this program: it carries the program's name and version.
  if (QXDOM_GetString(root, "progname").IsEmpty()) QXDOM_SetString(root, "progname", entry->shortProgName);
  if (QXDOM_GetString(root, "version").IsEmpty()) {
    CString version;
    version.Format("%.2lf", entry->progVersion);
    QXDOM_SetString(root, "version", version);
  }
  // Made complete at its name, then the document's own file (which holds its bytes already).
  std::string bytes;
  if (!QXDOM_GetDocBytes(m_position.doc, bytes) || !winplat::MakeNewHostFile(m_position.host.string(), bytes) ||
      !QXDOM_SaveDocAs(m_position.doc, m_position.win)) {
    *why = GetLastError() == ERROR_FILE_EXISTS
               ? "was taken by another file meanwhile; --new does not overwrite a position"
               : "could not be written";
    return false;
  }
  entry->SetData(m_dialogId, DocumentValue(m_position.doc));
  m_saved = Fingerprint();
  return true;
}

// The frame titled with the file's name, the client window and the module's dialog in it.
bool EditSession::Show(const std::string& file, std::string* why) {
  m_name = m_position.host.filename().string();
  // Imported values and load transfers name their source positions relative to the position's folder.
  SetCurrentDirectory(winplat::ToWindowsPath(m_position.host.parent_path().string()).c_str());

  m_frame = std::make_unique<FrameWindow>(*this);
  const CString title = (m_name + " - " + kHostName).c_str();
  if (!m_frame->CreateEx(0, AfxRegisterWndClass(0), title, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 1024, 768,
                         nullptr, nullptr)) {
    *why = "cannot open a window";
    return false;
  }
  m_client = std::make_unique<CWnd>();
  CRect client;
  m_frame->GetClientRect(&client);
  if (!m_client->Create(AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, client, m_frame.get(),
                        1)) {
    *why = "cannot open a window";
    return false;
  }
  m_clientId = RegisterInterfaceObject(m_client.get(), "CWnd*");
  m_dialogId = m_position.entry->CreateInputDlg(m_clientId);
  if (!Dialog()) {
    m_dialogId = 0;
    *why = "the program made no input dialog (" + file + ")";
    return false;
  }
  Layout();
  ::ShowWindow(Dialog(), SW_SHOW);
  m_frame->ShowWindow(SW_SHOW);
  // The settings or program descriptions that could not be read are said once the window is up.
  for (const UnreadStartFile& unread : UnreadStartFiles(m_table))
    ::MessageBox(Frame(), unread.message.c_str(), kQuvoAppTitle, MB_OK | MB_ICONEXCLAMATION);
  return true;
}

void EditSession::Layout() {
  if (!m_client || !m_client->GetSafeHwnd()) return;
  CRect client;
  m_frame->GetClientRect(&client);
  m_client->MoveWindow(client);
  if (HWND dialog = Dialog()) ::MoveWindow(dialog, 0, 0, client.Width(), client.Height(), TRUE);
}

std::string EditSession::Fingerprint() {
  if (!Dialog() || !m_position.doc) return std::string();
  m_position.entry->GetData(m_dialogId, DocumentValue(m_position.doc));
  BYTE digest[16] = {0};
  QXDOM_GetFingerPrint(QXDOM_GetRootElement(m_position.doc), digest);
  return std::string(reinterpret_cast<const char*>(digest), sizeof digest);
}

bool EditSession::IsModified() { return Fingerprint() != m_saved; }

bool EditSession::Save() {
  const std::string now = Fingerprint();
  ::SetLastError(ERROR_SUCCESS);
  if (!QXDOM_SaveDoc(m_position.doc)) {
    // The file by its path (the box writes it as the host path) and the system's reason.
    const std::string reason = winplat::WriteFailureReason(::GetLastError());
    const CString text = (std::string("Die Position '") + m_position.win.GetString() +
                          "' konnte nicht gespeichert werden:\n" + reason + "\nDie Datei ist unver\xE4ndert.")
                             .c_str();
    ::MessageBox(Frame(), text, kQuvoAppTitle, MB_OK | MB_ICONERROR);
    return false;
  }
  m_saved = now;
  return true;
}

bool EditSession::QueryClose() {
  if (!IsModified()) return true;
  const CString text = ("Die Position " + m_name + " wurde ge\xE4ndert. \xC4nderungen speichern?").c_str();
  switch (::MessageBox(Frame(), text, kQuvoAppTitle, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
      return Save();
    case IDNO:
      return true;
    default:
      return false;
  }
}

BOOL EditSession::PreTranslate(MSG* msg) {
  m_msg = *msg;
  return Dialog() && m_position.entry->PreTranslateMessage(m_msgId) ? TRUE : FALSE;
}

bool EditSession::Pump(bool mayBlock) {
  if (DesktopBackendRunning()) {
    // The desktop's turn takes every message through the pre-translation chain the module's action runs.
    if (!m_ended && !DesktopBackendIterate(mayBlock)) m_ended = true;
    return IsOpen();
  }
  MSG msg;
  while (!m_ended && ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      m_ended = true;
      break;
    }
    if (!PreTranslate(&msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessage(&msg);
    }
  }
  return IsOpen();
}

int EditSession::Run() {
  while (Pump(true)) {
  }
  return FinishConversions() ? 0 : 1;
}

bool EditSession::FinishConversions() {
  for (const std::string& place : winplat::PendingProgramResults())
    Say(place, "waiting for LibreOffice to finish writing it");
  bool written = true;
  for (const winplat::ProgramResult& result : winplat::WaitForProgramResults()) {
    if (result.error == 0) {
      Say(result.place, "written");
    } else {
      Say(result.place, "was not written: " +
                            winplat::Cp1252ToUtf8(winplat::WriteFailureReason(result.error, winplat::kEnglish)));
      written = false;
    }
  }
  return written;
}

int EditSession::Rescue(const std::string& why) {
  m_ended = true;
  std::string text = why + "; ";
  if (!Dialog() || !m_position.doc || !IsModified()) {
    text += "there were no unsaved changes";
  } else {
    std::filesystem::path copy;
    std::string failure;
    if (SaveCopy(copy, &failure))
      text += "the unsaved changes are in " + copy.string() + "; " + m_name + " is unchanged";
    else
      text += "the unsaved changes are lost: " + failure;
  }
  Say(m_position.host.string(), text);
  FinishConversions();
  return 1;
}

// The document as the last fingerprint took it from the dialog, made as a new file under the first free name
// of "<name> (gerettet)<extension>", "<name> (gerettet 2)<extension>", ... beside the position.
bool EditSession::SaveCopy(std::filesystem::path& copy, std::string* why) {
  const std::filesystem::path& file = m_position.host;
  std::string bytes;
  if (!QXDOM_GetDocBytes(m_position.doc, bytes)) {
    *why = "the document cannot be written";
    return false;
  }
  for (int n = 1; n <= 1000; ++n) {
    const std::string mark = n == 1 ? " (gerettet)" : " (gerettet " + std::to_string(n) + ")";
    copy = file.parent_path() / (file.stem().string() + mark + file.extension().string());
    if (winplat::MakeNewHostFile(copy.string(), bytes)) return true;
    if (GetLastError() == ERROR_FILE_EXISTS) continue;
    *why = copy.string() + " could not be written: " +
           winplat::Cp1252ToUtf8(winplat::SystemErrorText(GetLastError(), winplat::kEnglish));
    return false;
  }
  *why = "every name for a copy beside it is taken";
  return false;
}
