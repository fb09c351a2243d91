#include "env/InternetTransfer.h"

#include <exception>
#include <memory>

#include "env/GlobalUtilities.h"
#include "env/ShortInfoDlg.h"
#include "platform/inet/AfxInet.h"
#include "platform/inet/DownloadTarget.h"
#include "platform/mfc/AfxMsgBox.h"
#include "platform/vanq/vanq.h"

namespace {

constexpr DWORD kTimeoutMs = 20000;
constexpr UINT kBlockSize = 8192;
constexpr DWORD kReloadFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_DONT_CACHE;
DWORD g_timeoutForTests = 0;

DWORD TransferType(BOOL ascii) { return ascii ? FTP_TRANSFER_TYPE_ASCII : FTP_TRANSFER_TYPE_BINARY; }

CString Translate(LPCTSTR text) { return VANQ_Translate("Orvan Eingabe", "tragon_i_common", "InternetTransfer", text); }

// A control character in what goes to the server (a line break in a password would add a command on the
// FTP control connection) refuses the transfer before anything is done; the message names the field, never
// its text.
bool RefusedForControlCharacters(LPCTSTR address, LPCTSTR user, LPCTSTR password) {
  const struct {
    LPCTSTR text;
    LPCTSTR message;
  } fields[] = {
      {address, "Die Adresse enthält ein Steuerzeichen: es wurde nichts übertragen."},
      {user, "Der Benutzername enthält ein Steuerzeichen: es wurde nichts übertragen."},
      {password, "Das Passwort enthält ein Steuerzeichen: es wurde nichts übertragen."},
  };
  for (const auto& field : fields) {
    if (inet::HasControlCharacter(field.text)) {
      AfxMessageBox(Translate(field.message), MB_OK | MB_ICONSTOP);
      return true;
    }
  }
  return false;
}

// Empty texts are passed on as absent.
LPCTSTR OrNull(LPCTSTR text) { return text && *text ? text : nullptr; }

void SetTimeouts(CInternetSession& session) {
  const DWORD ms = g_timeoutForTests ? g_timeoutForTests : kTimeoutMs;
  session.SetOption(INTERNET_OPTION_CONNECT_TIMEOUT, ms);
  session.SetOption(INTERNET_OPTION_RECEIVE_TIMEOUT, ms);
  session.SetOption(INTERNET_OPTION_SEND_TIMEOUT, ms);
}

// The session of the downloads: the system's configured access, no proxy, no flags.
std::unique_ptr<CInternetSession> OpenSession(LPCTSTR name, DWORD flags) {
  auto session = std::make_unique<CInternetSession>(name, 1, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, flags);
  SetTimeouts(*session);
  return session;
}

// The local file's folder with all missing parents; a file without folder is in the current one.
bool PrepareLocalFolder(LPCTSTR localFile) {
  const CString folder = GetDriveAndFolder(localFile);
  return folder.IsEmpty() || CreateDirectoryPath(folder);
}

CString RemotePath(CString object) {
  object.Replace("%20", " ");
  return object;
}

// Runs a transfer; an error of any kind ends it with FALSE.
template <typename Body>
BOOL Guarded(Body body) {
  try {
    return body();
  } catch (CException* e) {
    e->Delete();
  } catch (const std::exception&) {
  }
  return FALSE;
}

// Copies the remote file to the local file in blocks.
BOOL CopyInBlocks(CInternetFile& remote, LPCTSTR localFile) {
  CDownloadTarget target;
  if (!target.Open(localFile)) return FALSE;
  char block[kBlockSize];
  for (;;) {
    const UINT n = remote.Read(block, kBlockSize);
    if (n == 0) break;
    if (!target.Write(block, n)) return FALSE;
  }
  return target.Commit();
}

struct ParsedUrl {
  DWORD service = AFX_INET_SERVICE_UNK;
  CString server, object;
  INTERNET_PORT port = 0;
};

INTERNET_PORT DefaultPort(DWORD service) {
  switch (service) {
    case AFX_INET_SERVICE_FTP: return INTERNET_DEFAULT_FTP_PORT;
    case AFX_INET_SERVICE_HTTP: return INTERNET_DEFAULT_HTTP_PORT;
    case AFX_INET_SERVICE_HTTPS: return INTERNET_DEFAULT_HTTPS_PORT;
    default: return INTERNET_INVALID_PORT_NUMBER;
  }
}

bool Parse(LPCTSTR address, ParsedUrl& url) {
  return AfxParseURL(address, url.service, url.server, url.object, url.port) != FALSE;
}

// The FTP address and local path of a download, the local folder made; false when either does not do.
bool PrepareFtpDownload(LPCTSTR address, LPCTSTR localFile, ParsedUrl& url, CString& local) {
  local = NormalizeLocalPath(localFile);
  if (!Parse(NormalizeUrl(address), url) || url.service != AFX_INET_SERVICE_FTP) return false;
  return PrepareLocalFolder(local);
}

}  // namespace

void SetInternetTimeoutForTests(DWORD milliseconds) { g_timeoutForTests = milliseconds; }

CString NormalizeUrl(LPCTSTR text) {
  CString url(text);
  if (url.Left(4).CompareNoCase("ftp.") == 0)
    url = "ftp://" + url;
  else if (url.Left(4).CompareNoCase("www.") == 0)
    url = "http://" + url;
  ParsedUrl parsed;
  CString result;
  if (Parse(url, parsed)) {
    // A port written in the address stays: without it the transfer would reach another service.
    CString port;
    if (parsed.port != DefaultPort(parsed.service)) port.Format(":%u", static_cast<unsigned>(parsed.port));
    result = parsed.server + port + parsed.object;
  }
  if (result.IsEmpty()) result = url;
  if (parsed.service == AFX_INET_SERVICE_HTTP)
    result = "http://" + result;
  else if (parsed.service == AFX_INET_SERVICE_HTTPS)
    result = "https://" + result;
  else if (parsed.service == AFX_INET_SERVICE_FTP)
    result = "ftp://" + result;
  result.Replace("%5C", "\\");
  result.Replace("%20", " ");
  result.Replace("\\", "/");
  return TrimLeadingBlanks(result);
}

CString NormalizeLocalPath(LPCTSTR text) {
  ParsedUrl parsed;
  CString path;
  if (Parse(text, parsed)) path = parsed.object;
  if (path.IsEmpty()) path = text;
  path.Replace("%5C", "\\");
  path.Replace("%20", " ");
  path.Replace("\\\\", "\\");
  return TrimLeadingBlanks(path);
}

BOOL DownloadFile(LPCTSTR address, LPCTSTR localFile, LPCTSTR user, LPCTSTR password, BOOL ascii) {
  if (RefusedForControlCharacters(address, user, password)) return FALSE;
  const CString local = NormalizeLocalPath(localFile);
  ParsedUrl url;
  if (!Parse(address, url)) return FALSE;
  if (url.service == AFX_INET_SERVICE_FTP) return FtpDownloadFile(address, local, user, password, ascii);
  if (url.service == AFX_INET_SERVICE_HTTP || url.service == AFX_INET_SERVICE_HTTPS)
    return HttpDownloadFile(address, local);
  return FALSE;
}

BOOL FtpDownloadFile(LPCTSTR address, LPCTSTR localFile, LPCTSTR user, LPCTSTR password, BOOL ascii) {
  if (RefusedForControlCharacters(address, user, password)) return FALSE;
  ParsedUrl url;
  CString local;
  if (!PrepareFtpDownload(address, localFile, url, local)) return FALSE;
  return Guarded([&] {
    auto session = OpenSession("InternetSession", 0);
    auto connection = session->GetFtpConnection(url.server, OrNull(user), OrNull(password), url.port, TRUE);
    return connection->GetFile(RemotePath(url.object), local, FALSE, FILE_ATTRIBUTE_NORMAL,
                               kReloadFlags | TransferType(ascii));
  });
}

BOOL FtpDownloadFileByBlocks(LPCTSTR address, LPCTSTR localFile, LPCTSTR user, LPCTSTR password, BOOL ascii) {
  if (RefusedForControlCharacters(address, user, password)) return FALSE;
  ParsedUrl url;
  CString local;
  if (!PrepareFtpDownload(address, localFile, url, local)) return FALSE;
  return Guarded([&] {
    auto session = OpenSession("InternetSession", 0);
    auto connection = session->GetFtpConnection(url.server, OrNull(user), OrNull(password), url.port, TRUE);
    auto remote = connection->OpenFile(RemotePath(url.object), kReloadFlags | TransferType(ascii));
    return CopyInBlocks(*remote, local);
  });
}

BOOL HttpDownloadFile(LPCTSTR address, LPCTSTR localFile) {
  if (RefusedForControlCharacters(address, nullptr, nullptr)) return FALSE;
  ParsedUrl url;
  if (!Parse(address, url) || (url.service != AFX_INET_SERVICE_HTTP && url.service != AFX_INET_SERVICE_HTTPS))
    return FALSE;
  if (!PrepareLocalFolder(localFile)) return FALSE;
  return Guarded([&] {
    auto session = OpenSession("InternetSession", 0);
    auto connection = session->GetHttpConnection(url.server, url.port);
    DWORD flags = kReloadFlags | INTERNET_FLAG_EXISTING_CONNECT | INTERNET_FLAG_TRANSFER_BINARY;
    if (url.service == AFX_INET_SERVICE_HTTPS) flags |= INTERNET_FLAG_SECURE;
    auto request = connection->OpenRequest(HTTP_VERB_GET, RemotePath(url.object), flags);
    request->SendRequest();
    DWORD status = 0;
    // Only a successful answer is the file; an error page is not.
    if (!request->QueryInfoStatusCode(status) || status < 200 || status > 299) return FALSE;
    return CopyInBlocks(*request, localFile);
  });
}

BOOL FtpUploadFile(LPCTSTR localFile, LPCTSTR address, LPCTSTR user, LPCTSTR password, BOOL ascii) {
  if (RefusedForControlCharacters(address, user, password)) return FALSE;
  const CString local = NormalizeLocalPath(localFile);
  ParsedUrl url;
  if (!Parse(address, url) || url.service != AFX_INET_SERVICE_FTP) return FALSE;
  CString remote = NormalizeLocalPath(address);
  remote.Replace('\\', '/');
  return Guarded([&] {
    auto session = OpenSession("FTP-Session", kReloadFlags);
    auto connection = session->GetFtpConnection(url.server, OrNull(user), OrNull(password), url.port, TRUE);
    // The remote folder, level by level; a level that exists or cannot be made is not looked at.
    for (int slash = remote.Find('/', 1); slash > 0; slash = remote.Find('/', slash + 1))
      connection->CreateDirectory(remote.Left(slash));
    return connection->PutFile(local, remote, TransferType(ascii));
  });
}

void ShowShortInfo(LPCTSTR text, CWnd* parent) {
  CShortInfoDlg dlg(parent);
  dlg.SetText(text, dlg.GetDisplayTime());
  dlg.DoModal();
}
