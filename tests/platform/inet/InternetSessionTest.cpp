// The internet session layer against HTTP and FTP servers on the loopback address: address parsing, the
// local file of a download, time-outs, refused logins, FTP commands that must not be smuggled in, and
// the open connection that one FTP connection keeps.
#include <chrono>
#include <string>

#include "platform/inet/AfxInet.h"
#include "platform/inet/DownloadTarget.h"
#include "platform/win/errhandlingapi.h"
#include "tests/platform/inet/LocalServers.h"
#include "tests/support/TempDir.h"

namespace {

using inettest::LocalServer;

// One row of the parse table: rule labels the row in failure messages, url is the input, ok the
// expected return, then the service and, for accepted addresses only, the server, object and port.
struct ParseCase {
  const char* rule;
  const char* url;
  BOOL ok;
  DWORD service;
  const char* server;
  const char* object;
  INTERNET_PORT port;
};

TEST(AfxParseURL, SplitsServiceServerObjectAndPort) {
  const ParseCase cases[] = {
      {"HTTP default port, query kept", "http://example.com/a/b?x=1", TRUE, AFX_INET_SERVICE_HTTP, "example.com",
       "/a/b?x=1", 80},
      {"scheme ignores case; empty object is /", "HTTPS://example.com", TRUE, AFX_INET_SERVICE_HTTPS,
       "example.com", "/", 443},
      {"FTP with port; user and password skipped", "ftp://u:pw@files.example.com:2121/pub/x.zip", TRUE,
       AFX_INET_SERVICE_FTP, "files.example.com", "/pub/x.zip", 2121},
      {"backslash ends the server, escapes kept", "ftp://ftp.example.com\\pub%5Ca%20b", TRUE,
       AFX_INET_SERVICE_FTP, "ftp.example.com", "\\pub%5Ca%20b", 21},
      {"IPv6 server with port", "http://[::1]:8080/x", TRUE, AFX_INET_SERVICE_HTTP, "[::1]", "/x", 8080},
      {"file address: the path after the drive's slash", "file:///C:%5Cdata%5Cx.txt", TRUE, AFX_INET_SERVICE_FILE,
       "", "C:%5Cdata%5Cx.txt", 0},
      {"other schemes parse as unknown", "gopher://example.com/1", TRUE, AFX_INET_SERVICE_UNK, "example.com", "/1",
       0},
      {"a drive path is no address", "C:\\data\\x.txt", FALSE, AFX_INET_SERVICE_UNK, "", "", 0},
      {"no scheme", "www.example.com/x", FALSE, AFX_INET_SERVICE_UNK, "", "", 0},
      {"empty server", "http:///x", FALSE, AFX_INET_SERVICE_HTTP, "", "", 0},
      {"port 0", "http://h:0/", FALSE, AFX_INET_SERVICE_HTTP, "", "", 0},
      {"port past 65535", "http://h:65536/", FALSE, AFX_INET_SERVICE_HTTP, "", "", 0},
      {"port with letters", "http://h:80a/", FALSE, AFX_INET_SERVICE_HTTP, "", "", 0},
      {"a colon in the server", "http://a:b:80/", FALSE, AFX_INET_SERVICE_HTTP, "", "", 0},
      {"an open bracket", "http://[::1:80/", FALSE, AFX_INET_SERVICE_HTTP, "", "", 0},
  };
  // On a refused address only the return and the service are checked, so refused rows still pin
  // the service: HTTP when the scheme was read ("empty server", "port 0") and UNK when no scheme
  // was found ("no scheme", a drive path).
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.rule);
    DWORD service = 0;
    CString server, object;
    // Starts at 1, a value no row expects (80, 443, 2121, 21, 8080 or 0), so an accepted row
    // passes only if AfxParseURL writes the port, including the 0 of file and unknown schemes.
    INTERNET_PORT port = 1;
    EXPECT_EQ(c.ok, AfxParseURL(c.url, service, server, object, port));
    EXPECT_EQ(c.service, service);
    if (c.ok) {
      EXPECT_STREQ(c.server, server);
      EXPECT_STREQ(c.object, object);
      EXPECT_EQ(c.port, port);
    }
  }
}

// The local file of a download takes the place of the old one only when committed; nothing else stays.
TEST(DownloadTarget, ReplacesTheFileOnlyWhenCommitted) {
  quvotest::TempDir dir("quvo_inet");
  dir.Write("x.txt", "old");
  {
    // Written but left uncommitted: when the target goes out of scope the old content must
    // survive.
    CDownloadTarget target;
    ASSERT_TRUE(target.Open(dir.Win("x.txt").c_str()));
    EXPECT_TRUE(target.Write("new bytes", 9));
  }  // dropped without commit
  EXPECT_EQ("old", dir.Read("x.txt"));
  // Names() lists every entry of the folder, so this proves that no side file of the dropped
  // download remains.
  EXPECT_EQ(std::vector<std::string>{"x.txt"}, dir.Names());

  CDownloadTarget target;
  ASSERT_TRUE(target.Open(dir.Win("x.txt").c_str()));
  EXPECT_TRUE(target.Write("new bytes", 9));
  EXPECT_TRUE(target.Commit());
  EXPECT_EQ("new bytes", dir.Read("x.txt"));
  EXPECT_EQ(std::vector<std::string>{"x.txt"}, dir.Names());

  // A target that is a folder cannot take the file: the commit fails and leaves nothing behind.
  dir.MakeFolder("folder");
  CDownloadTarget onFolder;
  // Opening on a folder succeeds; the conflict only shows when Commit tries to put the file in its
  // place.
  ASSERT_TRUE(onFolder.Open(dir.Win("folder").c_str()));
  EXPECT_FALSE(onFolder.Commit());
  // Only the folder and the earlier file remain, so the failed commit left no side file either.
  EXPECT_EQ((std::vector<std::string>{"folder", "x.txt"}), dir.Names());

  CDownloadTarget missing;
  // Open fails when the parent folders do not exist.
  EXPECT_FALSE(missing.Open(dir.Win("no\\such\\x.txt").c_str()));
}

// Each test starts http_server.py through m_http's constructor; SetUp ends the test when it is not
// running and serves the sample bytes as a.bin.
class HttpSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    INET_NEED_SERVER(m_http);
    m_http.Put("a.bin", m_bytes);
  }

  // The whole answer of a request, and its status code.
  std::string Fetch(CInternetSession& session, const char* object, DWORD flags, DWORD& status) {
    // One GET on a new connection, read to the end in blocks; exceptions from SendRequest or Read
    // reach the caller.
    auto connection = session.GetHttpConnection("127.0.0.1", static_cast<INTERNET_PORT>(m_http.Port()));
    auto file = connection->OpenRequest(HTTP_VERB_GET, object, flags);
    file->SendRequest();
    // The status is stored before the body is read, so a caller that catches a failure of Read
    // still sees it.
    file->QueryInfoStatusCode(status);
    std::string body;
    // SampleBytes() gives 3 * 8192 + 123 = 24699 bytes, so a.bin comes in 24 full blocks of 1000
    // and a last one of 699.
    char block[1000];
    while (UINT n = file->Read(block, sizeof block)) body.append(block, n);
    return body;
  }

  LocalServer m_http{"http_server.py"};
  const std::string m_bytes = inettest::SampleBytes();
};

// The server log has one line per request: verb, path, and either the cache header or "-".
TEST_F(HttpSessionTest, ReadsAnswersInBlocksAndFollowsRedirects) {
  CInternetSession session("InternetSession");
  DWORD status = 0;
  // With INTERNET_FLAG_RELOAD the request carries no-cache, the first log line.
  EXPECT_TRUE(m_bytes == Fetch(session, "/files/a.bin", INTERNET_FLAG_RELOAD, status));
  EXPECT_EQ(200u, status);
  // The redirect is followed inside the request: the log shows /redirect/a.bin and then
  // /files/a.bin, and the caller gets the final 200 and bytes.
  EXPECT_TRUE(m_bytes == Fetch(session, "/redirect/a.bin", 0, status));
  EXPECT_EQ(200u, status);
  // The page of an error status is still readable as the body.
  EXPECT_EQ("status page 404", Fetch(session, "/status/404", 0, status));
  EXPECT_EQ(404u, status);
  // Reload asks for a fresh answer; without it no cache header is sent. Blanks in the object are escaped.
  EXPECT_EQ("status page 500", Fetch(session, "/status/500", 0, status));
  // The blank goes out as %20; no such file exists, hence 404.
  Fetch(session, "/files/a b", 0, status);
  EXPECT_EQ(404u, status);
  EXPECT_EQ(
      "GET /files/a.bin no-cache\nGET /redirect/a.bin -\nGET /files/a.bin -\nGET /status/404 -\n"
      "GET /status/500 -\nGET /files/a%20b -\n",
      m_http.Log());
}

TEST_F(HttpSessionTest, AnIdleServerEndsTheTransferAfterTheReceiveTimeout) {
  CInternetSession session("InternetSession");
  // Receive time-out in milliseconds; QueryOption must give the same value back.
  session.SetOption(INTERNET_OPTION_RECEIVE_TIMEOUT, 300);
  DWORD value = 0;
  ASSERT_TRUE(session.QueryOption(INTERNET_OPTION_RECEIVE_TIMEOUT, value));
  EXPECT_EQ(300u, value);
  auto connection = session.GetHttpConnection("127.0.0.1", static_cast<INTERNET_PORT>(m_http.Port()));
  auto file = connection->OpenRequest(HTTP_VERB_GET, "/slow/a.bin", 0);
  // Timed around SendRequest, where the wait for the answer happens.
  const auto start = std::chrono::steady_clock::now();
  DWORD error = 0;
  // The exception is thrown as a pointer and freed with Delete; if nothing is thrown, error stays
  // 0 and the check below fails.
  try {
    file->SendRequest();
  } catch (CInternetException* e) {
    error = e->m_dwError;
    e->Delete();
  }
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(static_cast<DWORD>(ERROR_INTERNET_TIMEOUT), error);
  // At least 300 ms shows the time-out fired rather than an early error; under 2500 ms shows the
  // client did not wait for the server's answer.
  EXPECT_GE(elapsed, std::chrono::milliseconds(300));
  EXPECT_LT(elapsed, std::chrono::milliseconds(2500));  // the server answers after 5 s
}

TEST_F(HttpSessionTest, AConnectionClosedMidwayIsAnErrorOfRead) {
  CInternetSession session("InternetSession");
  DWORD status = 0;
  DWORD error = 0;
  try {
    // On /cut the server answers 200 and closes while sending, so the error comes from Read inside
    // Fetch, after the status was filled in.
    Fetch(session, "/cut/a.bin", 0, status);
  } catch (CInternetException* e) {
    error = e->m_dwError;
    e->Delete();
  }
  EXPECT_EQ(200u, status);
  EXPECT_EQ(static_cast<DWORD>(ERROR_INTERNET_CONNECTION_ABORTED), error);
}

TEST(HttpSession, AServerNameThatIsNoNameIsRefused) {
  CInternetSession session("InternetSession");
  // Empty, a blank, a slash, an at sign, an unclosed bracket.
  for (const char* name : {"", "a b", "host/x", "user@host", "[::1"}) {
    SCOPED_TRACE(name);
    DWORD error = 0;
    try {
      session.GetHttpConnection(name, 80);
    } catch (CInternetException* e) {
      error = e->m_dwError;
      e->Delete();
    }
    // error stays 0 if a name is accepted, which fails this check.
    EXPECT_EQ(static_cast<DWORD>(ERROR_INTERNET_INVALID_URL), error);
  }
}

// Like HttpSessionTest with ftp_server.py; m_local is the local folder downloads go to and uploads
// come from.
class FtpSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    INET_NEED_SERVER(m_ftp);
    m_ftp.Put("a.bin", m_bytes);
  }

  std::unique_ptr<CFtpConnection> Connect(CInternetSession& session, const char* user, const char* password) {
    return session.GetFtpConnection("127.0.0.1", user, password, static_cast<INTERNET_PORT>(m_ftp.Port()), TRUE);
  }

  LocalServer m_ftp{"ftp_server.py"};
  const std::string m_bytes = inettest::SampleBytes();
  // Declared last, so it is built after the server and destroyed first.
  quvotest::TempDir m_local{"quvo_inet"};
};

// One connection logs in once: its operations and the files opened from it use the open control
// connection.
TEST_F(FtpSessionTest, OneConnectionLogsInOnceForAllItsTransfers) {
  CInternetSession session("InternetSession");
  auto connection = Connect(session, "tester", "Geheim-42");
  EXPECT_TRUE(connection->GetFile("/a.bin", m_local.Win("one.bin").c_str(), TRUE));
  EXPECT_FALSE(connection->GetFile("/a.bin", m_local.Win("one.bin").c_str(), TRUE));  // fail if it exists
  // The log below holds one RETR a.bin, so the refused second download sent nothing to the server.
  EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_EXISTS), GetLastError());
  EXPECT_TRUE(connection->CreateDirectory("/sub"));
  // The log records STOR with the bare name two.bin, not the path.
  EXPECT_TRUE(connection->PutFile(m_local.Win("one.bin").c_str(), "/sub/two.bin"));
  std::string read;
  {
    // Closed at the end of the block, so the transfer is finished before the contents and the log
    // are checked.
    auto file = connection->OpenFile("/sub/two.bin");
    char block[8192];
    while (UINT n = file->Read(block, sizeof block)) read.append(block, n);
  }
  EXPECT_TRUE(m_bytes == m_local.Read("one.bin"));
  EXPECT_TRUE(m_bytes == m_ftp.Get("sub/two.bin"));
  EXPECT_TRUE(m_bytes == read);
  // One CONNECT with one USER and PASS for every operation: all of them, the opened file too, used
  // the login of this connection; the log masks the password.
  EXPECT_EQ("CONNECT\nUSER tester\nPASS ***\nRETR a.bin\nMKD /sub\nSTOR two.bin\nRETR two.bin\n", m_ftp.Log());
}

// A refused login throws with a text that does not show the password. User and password go to the server as
// command lines of their own: one with a control character is refused so before any connection.
TEST_F(FtpSessionTest, ARefusedLoginThrowsWithoutThePassword) {
  // rule labels the row, user and password go to Connect, error is the expected code of the
  // exception.
  struct Case {
    const char* rule;
    const char* user;
    const char* password;
    DWORD error;
  } cases[] = {
      {"a wrong password", "tester", "Falsch-99", ERROR_INTERNET_LOGIN_FAILURE},
      {"a line break in the password", "tester", "Falsch-99\r\nDELE /a.bin", ERROR_INTERNET_INCORRECT_PASSWORD},
      {"a line feed in the user", "tester\nDELE /a.bin", "Falsch-99", ERROR_INTERNET_INCORRECT_USER_NAME},
      {"another control character", "tester", "Falsch-99\x7F", ERROR_INTERNET_INCORRECT_PASSWORD},
  };
  CInternetSession session("InternetSession");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    // Taken before each attempt so that rows refused before any connection can be shown to add
    // nothing to the log.
    const std::string logBefore = m_ftp.Log();
    DWORD error = 0;
    std::string text;
    try {
      // The returned connection is dropped; only the exception matters here.
      Connect(session, c.user, c.password);
    } catch (CInternetException* e) {
      error = e->m_dwError;
      char buffer[512];
      // The message must be non-empty and must not contain "Falsch-99", which every row's password
      // starts with.
      e->GetErrorMessage(buffer, sizeof buffer);
      text = buffer;
      e->Delete();
    }
    EXPECT_EQ(c.error, error);
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(std::string::npos, text.find("Falsch-99")) << text;
    // Only the wrong password reaches the server; the control-character rows must leave the log
    // untouched.
    if (c.error != ERROR_INTERNET_LOGIN_FAILURE) {
      EXPECT_EQ(logBefore, m_ftp.Log());
    }
  }
  // a.bin is still there, so the DELE smuggled into any row never ran.
  EXPECT_TRUE(m_ftp.Has("a.bin"));
}

TEST_F(FtpSessionTest, AFolderNameCannotCarryAnotherCommand) {
  CInternetSession session("InternetSession");
  auto connection = Connect(session, nullptr, nullptr);
  // A line break in the folder name and an empty name are both refused, and the log shows no MKD
  // at all.
  EXPECT_FALSE(connection->CreateDirectory("x\r\nDELE /a.bin"));
  EXPECT_FALSE(connection->CreateDirectory(""));
  EXPECT_TRUE(m_ftp.Has("a.bin"));
  EXPECT_EQ(std::string::npos, m_ftp.Log().find("MKD"));
  // A file name with a line break reaches the server as no command either.
  EXPECT_FALSE(connection->GetFile("a.bin\r\nDELE /a.bin", m_local.Win("x.bin").c_str(), FALSE));
  // A line break in the remote file name fails the download too: the server file stays and no
  // local x.bin is made.
  EXPECT_TRUE(m_ftp.Has("a.bin"));
  EXPECT_FALSE(m_local.Exists("x.bin"));
}

TEST_F(FtpSessionTest, AMissingRemoteFileLeavesNoLocalFile) {
  CInternetSession session("InternetSession");
  auto connection = Connect(session, nullptr, nullptr);
  EXPECT_FALSE(connection->GetFile("/none.bin", m_local.Win("x.bin").c_str(), FALSE));
  // The failed download leaves the local folder empty.
  EXPECT_TRUE(m_local.Names().empty());
  DWORD error = 0;
  try {
    // OpenFile reports a missing file by throwing; any nonzero error code is accepted.
    connection->OpenFile("/none.bin");
  } catch (CInternetException* e) {
    error = e->m_dwError;
    e->Delete();
  }
  EXPECT_NE(0u, error);
}

}  // namespace
