// `tragon2005 --edit` and `--new`: one position in a frame window of the host. The module's main dialog goes
// into the frame's client window through the interface actions a host uses ("CreateInputDlg", "SetData",
// "PreTranslateMessage" for every message, "GetData" to save); Ctrl+S saves atomically, closing asks when the
// position was changed. The session runs headless in tests and on the desktop in the host.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "env/Folders.h"
#include "framework/ProgDB.h"
#include "host/PositionFile.h"
#include "platform/ui/winui.h"

class CWnd;

class EditSession {
 public:
  explicit EditSession(CProgDB& table);
  ~EditSession();  // the dialog and the frame go, the document is closed; the file stays as last saved
  EditSession(const EditSession&) = delete;
  EditSession& operator=(const EditSession&) = delete;

  // Opens the position file for editing. False with the reason (the file checks of OpenPositionFile, a newer
  // version, a module that makes no dialog); nothing is shown then.
  bool Open(const std::string& file, std::string* why);
  // Makes a new empty position of the calculation sheet program ("CreateEmptyDoc") at file, where nothing may
  // exist, saves it and opens it. False with the reason; an existing file is never touched.
  bool New(const std::string& file, std::string* why);

  HWND Frame() const;
  HWND Dialog() const;
  bool IsOpen() const;  // the frame window still exists
  // Whether what the dialog holds would change the file as last read or saved.
  bool IsModified();
  // "GetData", then the atomic save. A failed save shows a message; the file keeps its bytes.
  bool Save();
  // Whether the frame may close: when modified the user is asked; Yes saves (a failed save stays), No
  // discards, Cancel stays.
  bool QueryClose();

  // The host's call for a message before it is translated and dispatched: the module's "PreTranslateMessage",
  // which walks the chain of windows from the message's window up to the frame (whose own key is Ctrl+S).
  // TRUE when taken.
  BOOL PreTranslate(MSG* msg);
  // Headless: handles the pending messages, each through PreTranslate. On the desktop: one turn of its loop
  // (which pre-translates through the same chain), waiting for the next event when mayBlock. False once the
  // session ended (the frame closed, or WM_QUIT).
  bool Pump(bool mayBlock);
  // Runs on the desktop until the frame is closed, then waits for the conversions started meanwhile
  // (FinishConversions); the exit status.
  int Run();
  // The end when the desktop took the window away (the window destroyed from outside, the display lost): what
  // the file lacks goes to a new file beside it, "<name> (gerettet).qxx" or "<name> (gerettet N).qxx" (no file
  // is overwritten, the position keeps its bytes), and standard error says where or that nothing was unsaved.
  // The exit status, 1. The session is over afterwards (the conversions started are waited for).
  int Rescue(const std::string& why);
  // Conversions the editor started without waiting for them (a DOCX conversion) put their files in place
  // when LibreOffice ends; the host program must not end before. Standard error names each file waited for
  // and then says whether it was written (and why not). False when one was not written.
  static bool FinishConversions();

 private:
  class FrameWindow;
  bool Show(const std::string& file, std::string* why);
  void Layout();
  std::string Fingerprint();
  bool SaveCopy(std::filesystem::path& copy, std::string* why);

  CProgDB& m_table;
  CCurrentDirGuard m_folder;  // the position's folder is current while it is edited
  OpenedPosition m_position;
  std::string m_name;  // the file name shown
  std::unique_ptr<FrameWindow> m_frame;
  std::unique_ptr<CWnd> m_client;
  int m_clientId = 0;
  int m_dialogId = 0;
  std::string m_saved;  // fingerprint of what the file holds
  MSG m_msg{};
  int m_msgId = 0;
  bool m_ended = false;
};
