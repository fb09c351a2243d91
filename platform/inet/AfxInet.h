// Internet sessions (HTTP, HTTPS, FTP) on libcurl, in the shape of the class library's internet classes:
// a session holds the settings (agent name, time-outs, access), connections are made from it, files are
// read from connections in blocks. Connections and files are owned by the caller (unique_ptr) and
// released on every path; errors of opening and reading are thrown as CInternetException pointers.
//
// Remote FTP paths are taken as written: "/dir/x" from the server's root, "dir/x" from the login folder.
// HTTPS checks the server's certificate against the system's certificates. User names and passwords are
// handed to libcurl apart from the address and never appear in an error text.
#pragma once

#include <memory>

#include "platform/mfc/CException.h"
#include "platform/mfc/CString.h"
#include "platform/win/windef.h"

namespace inet::detail {
class Transfer;
struct Multi;
}

// Services of AfxParseURL.
#define AFX_INET_SERVICE_FTP 0x00000001
#define AFX_INET_SERVICE_HTTP 0x00000003
#define AFX_INET_SERVICE_HTTPS 0x00001006
#define AFX_INET_SERVICE_FILE 0x00001007
#define AFX_INET_SERVICE_UNK 0x00001005

typedef WORD INTERNET_PORT;

#define INTERNET_DEFAULT_FTP_PORT 21
#define INTERNET_DEFAULT_HTTP_PORT 80
#define INTERNET_DEFAULT_HTTPS_PORT 443
#define INTERNET_INVALID_PORT_NUMBER 0

#define INTERNET_OPEN_TYPE_PRECONFIG 0
#define INTERNET_OPEN_TYPE_DIRECT 1

// Request and transfer flags.
#define INTERNET_FLAG_RELOAD 0x80000000
#define INTERNET_FLAG_EXISTING_CONNECT 0x20000000
#define INTERNET_FLAG_DONT_CACHE 0x04000000
#define INTERNET_FLAG_SECURE 0x00800000
#define INTERNET_FLAG_TRANSFER_ASCII 0x00000001
#define INTERNET_FLAG_TRANSFER_BINARY 0x00000002
#define FTP_TRANSFER_TYPE_ASCII INTERNET_FLAG_TRANSFER_ASCII
#define FTP_TRANSFER_TYPE_BINARY INTERNET_FLAG_TRANSFER_BINARY

// Session options (milliseconds).
#define INTERNET_OPTION_CONNECT_TIMEOUT 2
#define INTERNET_OPTION_SEND_TIMEOUT 5
#define INTERNET_OPTION_RECEIVE_TIMEOUT 6

// Errors (GetLastError, CInternetException::m_dwError).
#define ERROR_INTERNET_TIMEOUT 12002
#define ERROR_INTERNET_INTERNAL_ERROR 12004
#define ERROR_INTERNET_INVALID_URL 12005
#define ERROR_INTERNET_UNRECOGNIZED_SCHEME 12006
#define ERROR_INTERNET_NAME_NOT_RESOLVED 12007
#define ERROR_INTERNET_INCORRECT_USER_NAME 12013
#define ERROR_INTERNET_INCORRECT_PASSWORD 12014
#define ERROR_INTERNET_LOGIN_FAILURE 12015
#define ERROR_INTERNET_CANNOT_CONNECT 12029
#define ERROR_INTERNET_CONNECTION_ABORTED 12030
#define ERROR_INTERNET_SEC_INVALID_CERT 12169
#define ERROR_FTP_TRANSFER_IN_PROGRESS 12110
#define ERROR_INTERNET_EXTENDED_ERROR 12003

#define HTTP_VERB_GET 0

// An error of the internet layer: the error code and a text that names no user or password.
class CInternetException : public CException {
  DECLARE_DYNAMIC(CInternetException)
 public:
  CInternetException(DWORD dwError, LPCTSTR text) : m_dwError(dwError), m_strText(text) {}
  BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;
  DWORD m_dwError;
  CString m_strText;
};

// Splits an address into service, server, object (path with query; "/" when empty) and port (the service's
// default when none is written). FALSE when the text is no "scheme://" address, has no server or one with
// a colon outside brackets, or its port is no number of 1 to 65535.
BOOL AfxParseURL(LPCTSTR pstrURL, DWORD& dwServiceType, CString& strServer, CString& strObject,
                 INTERNET_PORT& nPort);

class CInternetSession;

namespace inet {
// Whether the text (null: none) holds a control character, below 0x20 or DEL. Such a text would add lines to
// a protocol's command lines: user, password, server and names that hold one are refused.
bool HasControlCharacter(const char* text);

// Tests: the certificates of this PEM file (a host path) are trusted in place of the system's; empty: the
// system's again.
void SetCertificateAuthorityForTests(const char* pemFile);
}  // namespace inet

// A remote file open for reading; Read returns 0 at its end.
class CInternetFile {
 public:
  virtual ~CInternetFile();
  CInternetFile(const CInternetFile&) = delete;
  CInternetFile& operator=(const CInternetFile&) = delete;
  // Up to nCount bytes; 0 at the end. Throws CInternetException when the transfer fails or stalls.
  UINT Read(void* lpBuf, UINT nCount);
  // Ends the transfer (a transfer not read to its end is cut off).
  void Close();

 protected:
  friend class CFtpConnection;
  explicit CInternetFile(std::unique_ptr<inet::detail::Transfer> transfer);
  std::unique_ptr<inet::detail::Transfer> m_transfer;
};

// The answer to an HTTP request.
class CHttpFile : public CInternetFile {
 public:
  // Sends the request and waits for the start of the answer (redirects followed). Throws
  // CInternetException when no answer comes.
  BOOL SendRequest();
  // The status code of the final answer (0 before SendRequest).
  BOOL QueryInfoStatusCode(DWORD& dwStatusCode) const;

 private:
  friend class CHttpConnection;
  using CInternetFile::CInternetFile;
};

class CInternetConnection {
 public:
  virtual ~CInternetConnection();
  CInternetConnection(const CInternetConnection&) = delete;
  CInternetConnection& operator=(const CInternetConnection&) = delete;
  virtual void Close();
  const CString& GetServerName() const { return m_strServer; }

 protected:
  CInternetConnection(const CInternetSession& session, LPCTSTR server, INTERNET_PORT port, LPCTSTR user,
                      LPCTSTR password);
  // The session's settings, as a transfer needs them.
  const CInternetSession& m_session;
  CString m_strServer;
  INTERNET_PORT m_nPort;
  CString m_strUser;
  CString m_strPassword;
  // The open connections to the server, shared by the transfers made from this connection.
  std::shared_ptr<inet::detail::Multi> m_multi;
};

class CHttpConnection : public CInternetConnection {
 public:
  // A GET request for the object (only HTTP_VERB_GET). INTERNET_FLAG_SECURE makes it HTTPS;
  // INTERNET_FLAG_RELOAD asks caches on the way for a fresh answer.
  std::unique_ptr<CHttpFile> OpenRequest(int nVerb, LPCTSTR pstrObjectName, DWORD dwFlags);

 private:
  friend class CInternetSession;
  using CInternetConnection::CInternetConnection;
};

class CFtpConnection : public CInternetConnection {
 public:
  ~CFtpConnection() override;
  void Close() override;
  // Fetches a remote file whole into a local file (a Windows path): written beside it and put in its place
  // only when complete, so a failed fetch leaves no partial file and an existing file as it was.
  BOOL GetFile(LPCTSTR pstrRemoteFile, LPCTSTR pstrLocalFile, BOOL bFailIfExists = TRUE,
               DWORD dwAttributes = 0, DWORD dwFlags = FTP_TRANSFER_TYPE_BINARY);
  // Opens a remote file for reading in blocks. Throws CInternetException when it cannot be opened.
  std::unique_ptr<CInternetFile> OpenFile(LPCTSTR pstrFileName, DWORD dwFlags = FTP_TRANSFER_TYPE_BINARY);
  // Stores a local file (a Windows path) as the remote file.
  BOOL PutFile(LPCTSTR pstrLocalFile, LPCTSTR pstrRemoteFile, DWORD dwFlags = FTP_TRANSFER_TYPE_BINARY);
  // Creates one remote folder (its parent must exist).
  BOOL CreateDirectory(LPCTSTR pstrDirName);

 private:
  friend class CInternetSession;
  CFtpConnection(const CInternetSession& session, LPCTSTR server, INTERNET_PORT port, LPCTSTR user,
                 LPCTSTR password, BOOL passive);
  void Prepare(inet::detail::Transfer& transfer, const char* remote, DWORD flags) const;
  void PrepareControl(const char* remote, DWORD flags);
  // The control connection, kept open between the operations.
  std::unique_ptr<inet::detail::Transfer> m_control;
  BOOL m_bPassive;
};

class CInternetSession {
 public:
  // dwAccessType INTERNET_OPEN_TYPE_PRECONFIG takes the proxies the environment names; DIRECT none.
  explicit CInternetSession(LPCTSTR pstrAgent = nullptr, DWORD dwContext = 1,
                            DWORD dwAccessType = INTERNET_OPEN_TYPE_PRECONFIG, LPCTSTR pstrProxyName = nullptr,
                            LPCTSTR pstrProxyBypass = nullptr, DWORD dwFlags = 0);
  virtual ~CInternetSession();
  CInternetSession(const CInternetSession&) = delete;
  CInternetSession& operator=(const CInternetSession&) = delete;

  BOOL SetOption(DWORD dwOption, DWORD dwValue);
  BOOL QueryOption(DWORD dwOption, DWORD& dwValue) const;
  // Connects and logs in (anonymous when user and password are NULL or empty). Throws CInternetException
  // when the server cannot be reached or refuses the login, and before any connection when the server name
  // is no plain name or user or password holds a control character.
  std::unique_ptr<CFtpConnection> GetFtpConnection(LPCTSTR pstrServer, LPCTSTR pstrUserName = nullptr,
                                                   LPCTSTR pstrPassword = nullptr,
                                                   INTERNET_PORT nPort = INTERNET_INVALID_PORT_NUMBER,
                                                   BOOL bPassive = FALSE);
  // An HTTP connection; nothing is sent before a request.
  std::unique_ptr<CHttpConnection> GetHttpConnection(LPCTSTR pstrServer,
                                                     INTERNET_PORT nPort = INTERNET_INVALID_PORT_NUMBER);
  void Close() {}

  const CString& GetAgent() const { return m_strAgent; }
  DWORD GetFlags() const { return m_dwFlags; }
  DWORD GetAccessType() const { return m_dwAccessType; }
  const CString& GetProxyName() const { return m_strProxy; }
  const CString& GetProxyBypass() const { return m_strProxyBypass; }

 private:
  CString m_strAgent;
  DWORD m_dwContext;
  DWORD m_dwAccessType;
  CString m_strProxy;
  CString m_strProxyBypass;
  DWORD m_dwFlags;
  DWORD m_dwConnectTimeout = 60000;
  DWORD m_dwSendTimeout = 30000;
  DWORD m_dwReceiveTimeout = 30000;
};
