// The session, its connections and the remote files, over inet::detail::Transfer.
#include <cstring>
#include <string>

#include "platform/inet/AfxInet.h"
#include "platform/inet/DownloadTarget.h"
#include "platform/inet/detail/Transfer.h"
#include "platform/win/errhandlingapi.h"
#include "platform/win/fileapi.h"
#include "platform/win/winplat_files.h"

using inet::detail::Transfer;

IMPLEMENT_DYNAMIC(CInternetException, CException)

BOOL CInternetException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
  if (pnHelpContext) *pnHelpContext = 0;
  if (!lpszError || nMaxError == 0) return FALSE;
  std::strncpy(lpszError, m_strText, nMaxError - 1);
  lpszError[nMaxError - 1] = '\0';
  return m_strText.IsEmpty() ? FALSE : TRUE;
}

namespace {

[[noreturn]] void ThrowTransferError(const Transfer& transfer, CURLcode code) {
  throw new CInternetException(transfer.ErrorCode(code), transfer.ErrorText(code).c_str());
}

// Encodes an HTTP object (path and query, escapes kept): only bytes that may not stand in an address.
std::string EncodeHttpObject(const char* object) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  if (!object || *object != '/') out += '/';
  for (const char* p = object ? object : ""; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c <= 0x20 || c >= 0x7F || std::strchr("\"<>\\^`{|}", c)) {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

inet::detail::Settings SettingsOf(const CInternetSession& session) {
  inet::detail::Settings s;
  s.agent = static_cast<LPCTSTR>(session.GetAgent());
  DWORD value = 0;
  if (session.QueryOption(INTERNET_OPTION_CONNECT_TIMEOUT, value)) s.connectMs = static_cast<long>(value);
  if (session.QueryOption(INTERNET_OPTION_RECEIVE_TIMEOUT, value)) s.receiveMs = static_cast<long>(value);
  if (session.QueryOption(INTERNET_OPTION_SEND_TIMEOUT, value)) s.sendMs = static_cast<long>(value);
  s.direct = session.GetAccessType() == INTERNET_OPEN_TYPE_DIRECT;
  s.proxy = static_cast<LPCTSTR>(session.GetProxyName());
  s.proxyBypass = static_cast<LPCTSTR>(session.GetProxyBypass());
  return s;
}

}  // namespace

bool inet::HasControlCharacter(const char* text) {
  for (const char* p = text ? text : ""; *p; ++p)
    if (static_cast<unsigned char>(*p) < 0x20 || *p == 0x7F) return true;
  return false;
}

// ---- Session ----

CInternetSession::CInternetSession(LPCTSTR pstrAgent, DWORD dwContext, DWORD dwAccessType, LPCTSTR pstrProxyName,
                                   LPCTSTR pstrProxyBypass, DWORD dwFlags)
    : m_strAgent(pstrAgent),
      m_dwContext(dwContext),
      m_dwAccessType(dwAccessType),
      m_strProxy(pstrProxyName),
      m_strProxyBypass(pstrProxyBypass),
      m_dwFlags(dwFlags) {}

CInternetSession::~CInternetSession() = default;

BOOL CInternetSession::SetOption(DWORD dwOption, DWORD dwValue) {
  switch (dwOption) {
    case INTERNET_OPTION_CONNECT_TIMEOUT: m_dwConnectTimeout = dwValue; return TRUE;
    case INTERNET_OPTION_SEND_TIMEOUT: m_dwSendTimeout = dwValue; return TRUE;
    case INTERNET_OPTION_RECEIVE_TIMEOUT: m_dwReceiveTimeout = dwValue; return TRUE;
    default: SetLastError(ERROR_INVALID_PARAMETER); return FALSE;
  }
}

BOOL CInternetSession::QueryOption(DWORD dwOption, DWORD& dwValue) const {
  switch (dwOption) {
    case INTERNET_OPTION_CONNECT_TIMEOUT: dwValue = m_dwConnectTimeout; return TRUE;
    case INTERNET_OPTION_SEND_TIMEOUT: dwValue = m_dwSendTimeout; return TRUE;
    case INTERNET_OPTION_RECEIVE_TIMEOUT: dwValue = m_dwReceiveTimeout; return TRUE;
    default: return FALSE;
  }
}

std::unique_ptr<CFtpConnection> CInternetSession::GetFtpConnection(LPCTSTR pstrServer, LPCTSTR pstrUserName,
                                                                   LPCTSTR pstrPassword, INTERNET_PORT nPort,
                                                                   BOOL bPassive) {
  if (!pstrServer || !inet::detail::IsPlainServerName(pstrServer))
    throw new CInternetException(ERROR_INTERNET_INVALID_URL, "Invalid server name");
  // User and password go to the server as command lines of their own: a line break would add commands.
  if (inet::HasControlCharacter(pstrUserName))
    throw new CInternetException(ERROR_INTERNET_INCORRECT_USER_NAME, "The user name holds a control character");
  if (inet::HasControlCharacter(pstrPassword))
    throw new CInternetException(ERROR_INTERNET_INCORRECT_PASSWORD, "The password holds a control character");
  std::unique_ptr<CFtpConnection> connection(
      new CFtpConnection(*this, pstrServer, nPort == INTERNET_INVALID_PORT_NUMBER ? INTERNET_DEFAULT_FTP_PORT : nPort,
                         pstrUserName, pstrPassword, bPassive));
  return connection;
}

std::unique_ptr<CHttpConnection> CInternetSession::GetHttpConnection(LPCTSTR pstrServer, INTERNET_PORT nPort) {
  if (!pstrServer || !inet::detail::IsPlainServerName(pstrServer))
    throw new CInternetException(ERROR_INTERNET_INVALID_URL, "Invalid server name");
  return std::unique_ptr<CHttpConnection>(new CHttpConnection(*this, pstrServer, nPort, nullptr, nullptr));
}

// ---- Connections ----

CInternetConnection::CInternetConnection(const CInternetSession& session, LPCTSTR server, INTERNET_PORT port,
                                         LPCTSTR user, LPCTSTR password)
    : m_session(session), m_strServer(server), m_nPort(port), m_strUser(user), m_strPassword(password) {}

CInternetConnection::~CInternetConnection() = default;

void CInternetConnection::Close() {}

CFtpConnection::CFtpConnection(const CInternetSession& session, LPCTSTR server, INTERNET_PORT port, LPCTSTR user,
                               LPCTSTR password, BOOL passive)
    : CInternetConnection(session, server, port, user, password), m_bPassive(passive) {
  m_multi = std::make_shared<inet::detail::Multi>();
  m_control = std::make_unique<Transfer>(SettingsOf(session), m_multi);
  // Connects and logs in now, so that a refused login fails here.
  PrepareControl("/", FTP_TRANSFER_TYPE_BINARY);
  curl_easy_setopt(m_control->Easy(), CURLOPT_NOBODY, 1L);
  const CURLcode code = m_control->Perform();
  if (code != CURLE_OK) ThrowTransferError(*m_control, code);
}

CFtpConnection::~CFtpConnection() { Close(); }

void CFtpConnection::Close() { m_control.reset(); }

void CFtpConnection::Prepare(Transfer& transfer, const char* remote, DWORD flags) const {
  std::string url = "ftp://" + std::string(m_strServer) + ":" + std::to_string(m_nPort) +
                    inet::detail::EncodePath(remote ? remote : "", true);
  transfer.Prepare(url, std::string(m_strUser), std::string(m_strPassword));
  CURL* easy = transfer.Easy();
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "ftp");
  curl_easy_setopt(easy, CURLOPT_TRANSFERTEXT, (flags & FTP_TRANSFER_TYPE_ASCII) ? 1L : 0L);
  if (!m_bPassive) curl_easy_setopt(easy, CURLOPT_FTPPORT, "-");
}

void CFtpConnection::PrepareControl(const char* remote, DWORD flags) {
  if (!m_control) throw new CInternetException(ERROR_INTERNET_INTERNAL_ERROR, "The connection is closed");
  Prepare(*m_control, remote, flags);
}

BOOL CFtpConnection::GetFile(LPCTSTR pstrRemoteFile, LPCTSTR pstrLocalFile, BOOL bFailIfExists, DWORD,
                             DWORD dwFlags) {
  if (!m_control || !pstrRemoteFile || !pstrLocalFile) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (bFailIfExists && GetFileAttributes(pstrLocalFile) != INVALID_FILE_ATTRIBUTES) {
    SetLastError(ERROR_FILE_EXISTS);
    return FALSE;
  }
  CDownloadTarget target;
  if (!target.Open(pstrLocalFile)) return FALSE;
  PrepareControl(pstrRemoteFile, dwFlags);
  m_control->SetSink(target.File());
  const CURLcode code = m_control->Perform();
  m_control->SetSink(nullptr);
  if (code != CURLE_OK) {
    SetLastError(m_control->ErrorCode(code));
    return FALSE;
  }
  return target.Commit();
}

std::unique_ptr<CInternetFile> CFtpConnection::OpenFile(LPCTSTR pstrFileName, DWORD dwFlags) {
  if (!m_control) throw new CInternetException(ERROR_INTERNET_INTERNAL_ERROR, "The connection is closed");
  auto transfer = std::make_unique<Transfer>(SettingsOf(m_session), m_multi);
  Prepare(*transfer, pstrFileName, dwFlags);
  const CURLcode code = transfer->Start();
  if (code != CURLE_OK) ThrowTransferError(*transfer, code);
  return std::unique_ptr<CInternetFile>(new CInternetFile(std::move(transfer)));
}

BOOL CFtpConnection::PutFile(LPCTSTR pstrLocalFile, LPCTSTR pstrRemoteFile, DWORD dwFlags) {
  if (!m_control || !pstrLocalFile || !pstrRemoteFile) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  FILE* source = winplat::OpenFile(pstrLocalFile, "rb");
  if (!source) return FALSE;
  std::fseek(source, 0, SEEK_END);
  const long size = std::ftell(source);
  std::fseek(source, 0, SEEK_SET);
  PrepareControl(pstrRemoteFile, dwFlags);
  curl_easy_setopt(m_control->Easy(), CURLOPT_UPLOAD, 1L);
  if (size >= 0) curl_easy_setopt(m_control->Easy(), CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
  m_control->SetSource(source);
  m_control->SetUpload(true);
  const CURLcode code = m_control->Perform();
  m_control->SetSource(nullptr);
  std::fclose(source);
  if (code != CURLE_OK) {
    SetLastError(m_control->ErrorCode(code));
    return FALSE;
  }
  return TRUE;
}

BOOL CFtpConnection::CreateDirectory(LPCTSTR pstrDirName) {
  // The name goes into a command line of its own: a line break in it would add commands.
  if (!m_control || !pstrDirName || !*pstrDirName || inet::HasControlCharacter(pstrDirName)) {
    SetLastError(ERROR_INVALID_NAME);
    return FALSE;
  }
  PrepareControl("/", FTP_TRANSFER_TYPE_BINARY);
  const std::string command = std::string("MKD ") + pstrDirName;
  curl_slist* quote = curl_slist_append(nullptr, command.c_str());
  curl_easy_setopt(m_control->Easy(), CURLOPT_NOBODY, 1L);
  curl_easy_setopt(m_control->Easy(), CURLOPT_QUOTE, quote);
  const CURLcode code = m_control->Perform();
  curl_easy_setopt(m_control->Easy(), CURLOPT_QUOTE, nullptr);
  curl_slist_free_all(quote);
  if (code != CURLE_OK) {
    SetLastError(m_control->ErrorCode(code));
    return FALSE;
  }
  return TRUE;
}

std::unique_ptr<CHttpFile> CHttpConnection::OpenRequest(int nVerb, LPCTSTR pstrObjectName, DWORD dwFlags) {
  if (nVerb != HTTP_VERB_GET) throw new CInternetException(ERROR_INTERNET_INTERNAL_ERROR, "Only GET is supported");
  const bool secure = (dwFlags & INTERNET_FLAG_SECURE) != 0;
  std::string url = secure ? "https://" : "http://";
  url += std::string(m_strServer);
  if (m_nPort != INTERNET_INVALID_PORT_NUMBER) {
    url += ':';
    url += std::to_string(m_nPort);
  }
  url += EncodeHttpObject(pstrObjectName);
  if (!m_multi) m_multi = std::make_shared<inet::detail::Multi>();
  auto transfer = std::make_unique<Transfer>(SettingsOf(m_session), m_multi);
  transfer->Prepare(url, std::string(m_strUser), std::string(m_strPassword));
  CURL* easy = transfer->Easy();
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, secure ? "https" : "http,https");
  curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
  // A redirect may go from HTTP to HTTPS, never back from HTTPS.
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
  if (dwFlags & INTERNET_FLAG_RELOAD) {
    transfer->AddHeader("Cache-Control: no-cache");
    transfer->AddHeader("Pragma: no-cache");
  }
  return std::unique_ptr<CHttpFile>(new CHttpFile(std::move(transfer)));
}

// ---- Files ----

CInternetFile::CInternetFile(std::unique_ptr<Transfer> transfer) : m_transfer(std::move(transfer)) {}

CInternetFile::~CInternetFile() { Close(); }

UINT CInternetFile::Read(void* lpBuf, UINT nCount) {
  if (!m_transfer) return 0;
  CURLcode code = CURLE_OK;
  const size_t n = m_transfer->Read(lpBuf, nCount, &code);
  if (code != CURLE_OK) ThrowTransferError(*m_transfer, code);
  return static_cast<UINT>(n);
}

void CInternetFile::Close() { m_transfer.reset(); }

BOOL CHttpFile::SendRequest() {
  if (!m_transfer) throw new CInternetException(ERROR_INTERNET_INTERNAL_ERROR, "The request is closed");
  const CURLcode code = m_transfer->Start();
  if (code != CURLE_OK) ThrowTransferError(*m_transfer, code);
  return TRUE;
}

BOOL CHttpFile::QueryInfoStatusCode(DWORD& dwStatusCode) const {
  dwStatusCode = m_transfer ? static_cast<DWORD>(m_transfer->ResponseCode()) : 0;
  return dwStatusCode != 0;
}
