// Internet transfer: the normalisation of address texts, and downloads and uploads against HTTP and FTP
// servers on the loopback address (result, local file present or not, bytes equal to the source).
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "env/InternetTransfer.h"
#include "platform/inet/AfxInet.h"
#include "platform/ui/uiplat.h"
#include "platform/win/winplat_msgbox.h"
#include "resources/SuiteResources.h"
#include "tests/env/EnvTestSupport.h"
#include "tests/platform/inet/LocalServers.h"

namespace {

using inettest::LocalServer;

struct NormalizeCase {
  const char* rule;
  const char* text;
  const char* expected;
};

TEST(NormalizeUrl, PutsTheSchemeInFrontAndTurnsEscapesAndBackslashes) {
  const NormalizeCase cases[] = {
      {"www. gets http://, %5C a slash, %20 a blank", "www.example.com/pub%5Cdocs/Mein%20Haus.pdf",
       "http://www.example.com/pub/docs/Mein Haus.pdf"},
      {"ftp. gets ftp:// (any case), backslashes slashes", "FTP.example.com\\pub\\x%20y.zip",
       "ftp://FTP.example.com/pub/x y.zip"},
      {"www. stays http://: nothing is upgraded", "WWW.example.com", "http://WWW.example.com/"},
      {"an HTTPS address keeps its scheme", "https://example.com/a%5Cb", "https://example.com/a/b"},
      {"a written port is kept", "ftp://host:2121/a%20b", "ftp://host:2121/a b"},
      {"the service's own port is not written", "http://host:80/x", "http://host/x"},
      {"no address: the text, converted", "  C:%5Cdata\\x", "C:/data/x"},
  };
  for (const NormalizeCase& c : cases) {
    SCOPED_TRACE(c.rule);
    EXPECT_STREQ(c.expected, NormalizeUrl(c.text));
  }
}

TEST(NormalizeLocalPath, MakesAPlainPathOfAFileAddress) {
  const NormalizeCase cases[] = {
      {"file address: blanks and backslashes", "file:///C:%5CProjekte%5CMein%20Haus%5CP1.qxx",
       "C:\\Projekte\\Mein Haus\\P1.qxx"},
      {"a path stays, doubled backslashes single", " C:\\\\data\\\\a%20b.txt", "C:\\data\\a b.txt"},
      {"an FTP address gives its object", "ftp://host/dir/x%20y.txt", "/dir/x y.txt"},
  };
  for (const NormalizeCase& c : cases) {
    SCOPED_TRACE(c.rule);
    EXPECT_STREQ(c.expected, NormalizeLocalPath(c.text));
  }
}

class TransferTest : public envtest::EnvTest {
 protected:
  void TearDown() override { SetInternetTimeoutForTests(0); }

  // No partial file is left anywhere below the local folder.
  void ExpectNoPartialFile() const {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_temp.Host()))
      EXPECT_EQ(std::string::npos, entry.path().filename().string().find(".part")) << entry.path();
  }

  const std::string m_bytes = inettest::SampleBytes();
};

class HttpTransferTest : public TransferTest {
 protected:
  void SetUp() override {
    TransferTest::SetUp();
    INET_NEED_SERVER(m_http);
    m_http.Put("a.bin", m_bytes);
  }
  CString Url(const std::string& path) const { return m_http.Url("http", path).c_str(); }

  LocalServer m_http{"http_server.py"};
};

TEST_F(HttpTransferTest, OnlyASuccessfulAnswerBecomesTheLocalFile) {
  struct Case {
    const char* rule;
    const char* path;
    BOOL result;
  } cases[] = {
      {"200: the file", "/files/a.bin", TRUE},
      {"a redirect is followed", "/redirect/a.bin", TRUE},
      {"404 is a failure, its page no file", "/status/404", FALSE},
      {"500 is a failure", "/status/500", FALSE},
      {"a connection closed midway leaves no partial file", "/cut/a.bin", FALSE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    const CString local = m_temp.Win("sub\\x.bin");
    EXPECT_EQ(c.result, HttpDownloadFile(Url(c.path), local));
    if (c.result) {
      EXPECT_TRUE(m_bytes == m_temp.Read("sub/x.bin"));
      ::DeleteFile(local);
    }
    ExpectNoPartialFile();
    EXPECT_FALSE(m_temp.Exists("sub/x.bin"));
  }
  // Every request asks for a fresh answer.
  EXPECT_NE(std::string::npos, m_http.Log().find("GET /files/a.bin no-cache\n"));
}

TEST_F(HttpTransferTest, AFailedDownloadKeepsTheOldFile) {
  m_temp.Write("x.bin", "old bytes");
  EXPECT_FALSE(HttpDownloadFile(Url("/status/404"), m_temp.Win("x.bin")));
  EXPECT_EQ("old bytes", m_temp.Read("x.bin"));
  EXPECT_TRUE(HttpDownloadFile(Url("/files/a.bin"), m_temp.Win("x.bin")));
  EXPECT_TRUE(m_bytes == m_temp.Read("x.bin"));
}

TEST_F(HttpTransferTest, ASlowAnswerEndsAtTheTimeout) {
  SetInternetTimeoutForTests(300);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(HttpDownloadFile(Url("/slow/a.bin"), m_temp.Win("x.bin")));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));  // the answer takes 5 s
  EXPECT_FALSE(m_temp.Exists("x.bin"));
}

TEST_F(HttpTransferTest, ALocalFileThatCannotBeWrittenIsAFailure) {
  // The name is taken by a folder: the download cannot take its place.
  m_temp.MakeFolder("x.bin");
  EXPECT_FALSE(HttpDownloadFile(Url("/files/a.bin"), m_temp.Win("x.bin")));
  EXPECT_FALSE(DownloadFile(Url("/files/a.bin"), m_temp.Win("x.bin"), "", "", FALSE));
  EXPECT_TRUE(std::filesystem::is_directory(m_temp.Host("x.bin")));
  ExpectNoPartialFile();
}

TEST_F(HttpTransferTest, AFolderThatCannotBeMadeFailsBeforeAnyRequest) {
  m_temp.Write("blocker", "a file where a folder should be");
  EXPECT_FALSE(HttpDownloadFile(Url("/files/a.bin"), m_temp.Win("blocker\\sub\\x.bin")));
  EXPECT_FALSE(DownloadFile(Url("/files/a.bin"), m_temp.Win("blocker\\x.bin"), "", "", FALSE));
  EXPECT_EQ("", m_http.Log());
}

TEST_F(HttpTransferTest, DownloadFileTakesHttpAddressesAndNormalisesTheLocalPath) {
  CString local = m_temp.Win("Mein Haus");
  local.Replace(" ", "%20");
  local = "file:///" + local + "%5Cx.bin";
  EXPECT_TRUE(DownloadFile(Url("/files/a.bin"), local, "", "", FALSE));
  EXPECT_TRUE(m_bytes == m_temp.Read("Mein Haus/x.bin"));
  // Not an address, or one of another service.
  EXPECT_FALSE(DownloadFile("www.example.com/a.bin", m_temp.Win("y.bin"), "", "", FALSE));
  EXPECT_FALSE(DownloadFile("gopher://127.0.0.1/a.bin", m_temp.Win("y.bin"), "", "", FALSE));
  EXPECT_FALSE(HttpDownloadFile(m_http.Url("ftp", "/a.bin").c_str(), m_temp.Win("y.bin")));
  EXPECT_FALSE(m_temp.Exists("y.bin"));
}

// HTTPS: the server's certificate is checked, and a redirect never leads from HTTPS back to HTTP.
class HttpsTransferTest : public HttpTransferTest {
 protected:
  void SetUp() override {
    HttpTransferTest::SetUp();
    INET_NEED_SERVER(m_https);
    m_https.Put("a.bin", m_bytes);
  }
  void TearDown() override {
    inet::SetCertificateAuthorityForTests(nullptr);
    HttpTransferTest::TearDown();
  }
  CString SecureUrl(const std::string& path) const { return m_https.Url("https", path).c_str(); }

  const std::string m_pem = std::string(INET_TEST_SERVERS_DIR) + "/loopback-tls.pem";
  LocalServer m_https{"http_server.py", {"tls", m_pem}};
};

TEST_F(HttpsTransferTest, AServerCertificateThatIsNotTrustedIsAFailure) {
  // The test certificate is in no system store.
  EXPECT_FALSE(HttpDownloadFile(SecureUrl("/files/a.bin"), m_temp.Win("x.bin")));
  EXPECT_FALSE(m_temp.Exists("x.bin"));
  EXPECT_EQ("", m_https.Log());

  inet::SetCertificateAuthorityForTests(m_pem.c_str());
  EXPECT_TRUE(DownloadFile(SecureUrl("/files/a.bin"), m_temp.Win("x.bin"), "", "", FALSE));
  EXPECT_TRUE(m_bytes == m_temp.Read("x.bin"));
}

TEST_F(HttpsTransferTest, RedirectsMayGoToHttpsButNotBackToHttp) {
  inet::SetCertificateAuthorityForTests(m_pem.c_str());
  EXPECT_TRUE(HttpDownloadFile(Url("/goto?" + m_https.Url("https", "/files/a.bin")), m_temp.Win("up.bin")));
  EXPECT_TRUE(m_bytes == m_temp.Read("up.bin"));
  const std::string plainBefore = m_http.Log();
  EXPECT_FALSE(HttpDownloadFile(SecureUrl("/goto?" + m_http.Url("http", "/files/a.bin")), m_temp.Win("down.bin")));
  EXPECT_FALSE(m_temp.Exists("down.bin"));
  EXPECT_EQ(plainBefore, m_http.Log());
}

class FtpTransferTest : public TransferTest {
 protected:
  void SetUp() override {
    TransferTest::SetUp();
    INET_NEED_SERVER(m_ftp);
    m_ftp.Put("a.bin", m_bytes);
  }
  CString Url(const std::string& path) const { return m_ftp.Url("ftp", path).c_str(); }

  LocalServer m_ftp{"ftp_server.py"};
};

using FtpDownload = BOOL (*)(LPCTSTR, LPCTSTR, LPCTSTR, LPCTSTR, BOOL);

TEST_F(FtpTransferTest, DownloadsWholeAndByBlocksAnonymousAndWithAUser) {
  struct Case {
    const char* rule;
    FtpDownload download;
    const char* user;
    const char* password;
  } cases[] = {
      {"whole, anonymous", FtpDownloadFile, "", ""},
      {"whole, with a user", FtpDownloadFile, "tester", "Geheim-42"},
      {"by blocks, anonymous", FtpDownloadFileByBlocks, "", ""},
      {"by blocks, with a user", FtpDownloadFileByBlocks, "tester", "Geheim-42"},
      {"through DownloadFile", DownloadFile, "tester", "Geheim-42"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    EXPECT_TRUE(c.download(Url("/a.bin"), m_temp.Win("in\\x.bin"), c.user, c.password, FALSE));
    EXPECT_TRUE(m_bytes == m_temp.Read("in/x.bin"));
    ::DeleteFile(m_temp.Win("in\\x.bin"));
  }
  // A blank written as %20 names the remote file with the blank; the port of the address is used.
  m_ftp.Put("b c.bin", "blank");
  EXPECT_TRUE(FtpDownloadFile(Url("/b%20c.bin"), m_temp.Win("y.bin"), "", "", TRUE));
  EXPECT_EQ("blank", m_temp.Read("y.bin"));
}

TEST_F(FtpTransferTest, FailuresLeaveNoLocalFile) {
  struct Case {
    const char* rule;
    FtpDownload download;
    const char* path;
    const char* user;
    const char* password;
  } cases[] = {
      {"missing remote file, whole", FtpDownloadFile, "/none.bin", "", ""},
      {"missing remote file, by blocks", FtpDownloadFileByBlocks, "/none.bin", "", ""},
      {"wrong password, whole", FtpDownloadFile, "/a.bin", "tester", "Falsch-99"},
      {"wrong password, by blocks", FtpDownloadFileByBlocks, "/a.bin", "tester", "Falsch-99"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    EXPECT_FALSE(c.download(Url(c.path), m_temp.Win("x.bin"), c.user, c.password, FALSE));
    EXPECT_FALSE(m_temp.Exists("x.bin"));
    ExpectNoPartialFile();
  }
  // An HTTP address is no FTP address.
  EXPECT_FALSE(FtpDownloadFile(m_ftp.Url("http", "/a.bin").c_str(), m_temp.Win("x.bin"), "", "", FALSE));
  // No message was shown, and none names the password.
  EXPECT_TRUE(winplat::GetMessageBoxLog().empty());
}

TEST_F(FtpTransferTest, ALocalFileThatCannotBeWrittenIsAFailure) {
  m_temp.MakeFolder("x.bin");
  EXPECT_FALSE(FtpDownloadFile(Url("/a.bin"), m_temp.Win("x.bin"), "", "", FALSE));
  EXPECT_FALSE(FtpDownloadFileByBlocks(Url("/a.bin"), m_temp.Win("x.bin"), "", "", FALSE));
  ExpectNoPartialFile();
}

TEST_F(FtpTransferTest, AFolderThatCannotBeMadeFailsBeforeTheServerIsContacted) {
  m_temp.Write("blocker", "a file where a folder should be");
  EXPECT_FALSE(FtpDownloadFile(Url("/a.bin"), m_temp.Win("blocker\\x.bin"), "", "", FALSE));
  EXPECT_FALSE(FtpDownloadFileByBlocks(Url("/a.bin"), m_temp.Win("blocker\\sub\\x.bin"), "", "", FALSE));
  EXPECT_FALSE(DownloadFile(Url("/a.bin"), m_temp.Win("blocker\\x.bin"), "", "", FALSE));
  EXPECT_EQ("", m_ftp.Log());
}

TEST_F(FtpTransferTest, UploadsCreateTheRemoteFolder) {
  m_temp.Write("up.bin", m_bytes);
  EXPECT_TRUE(FtpUploadFile(m_temp.Win("up.bin"), Url("/neu/tiefer/up%20load.bin"), "tester", "Geheim-42", FALSE));
  EXPECT_TRUE(m_bytes == m_ftp.Get("neu/tiefer/up load.bin"));
  // Anonymous into a folder that exists; a second upload replaces the file.
  m_temp.Write("up.bin", "second");
  EXPECT_TRUE(FtpUploadFile(m_temp.Win("up.bin"), Url("/neu/tiefer/up%20load.bin"), "", "", FALSE));
  EXPECT_EQ("second", m_ftp.Get("neu/tiefer/up load.bin"));

  EXPECT_FALSE(FtpUploadFile(m_temp.Win("none.bin"), Url("/neu/none.bin"), "", "", FALSE));
  EXPECT_FALSE(m_ftp.Has("neu/none.bin"));
  EXPECT_FALSE(FtpUploadFile(m_temp.Win("up.bin"), Url("/neu/x.bin"), "tester", "Falsch-99", FALSE));
  EXPECT_FALSE(m_ftp.Has("neu/x.bin"));
  EXPECT_FALSE(FtpUploadFile(m_temp.Win("up.bin"), m_ftp.Url("http", "/x.bin").c_str(), "", "", FALSE));
  EXPECT_EQ(std::string::npos, m_ftp.Log().find("Falsch-99"));
}

// A line break in a user name, password, server or file name would reach the FTP server as a command of its
// own ("PASS Geheim-42", then "DELE victim.txt"): each transfer refuses it with one message that does not
// show the password, before it connects.
TEST_F(FtpTransferTest, ControlCharactersAreRefusedBeforeAnyConnection) {
  m_ftp.Put("victim.txt", "keep");
  m_temp.Write("up.bin", "x");
  const CString up = m_temp.Win("up.bin");
  const CString local = m_temp.Win("in\\x.bin");
  const CString url = Url("/a.bin");
  const char* const injected = "Geheim-42\r\nDELE victim.txt";
  const CString server = ("ftp://127.0.0.1\r\nDELE victim.txt:" + std::to_string(m_ftp.Port()) + "/a.bin").c_str();
  const CString name = Url("/a.bin\r\nDELE victim.txt");
  struct Case {
    const char* rule;
    std::function<BOOL()> transfer;
  } cases[] = {
      {"password, whole download", [&] { return FtpDownloadFile(url, local, "tester", injected, FALSE); }},
      {"password, by blocks", [&] { return FtpDownloadFileByBlocks(url, local, "tester", injected, FALSE); }},
      {"password, through DownloadFile", [&] { return DownloadFile(url, local, "tester", injected, FALSE); }},
      {"password, upload", [&] { return FtpUploadFile(up, Url("/up.bin"), "tester", injected, FALSE); }},
      {"user name", [&] { return FtpDownloadFileByBlocks(url, local, "tester\r\nDELE victim.txt", "", FALSE); }},
      {"user name, upload", [&] { return FtpUploadFile(up, Url("/up.bin"), "tester\nDELE victim.txt", "", FALSE); }},
      {"another control character", [&] { return FtpDownloadFile(url, local, "tester", "Geheim-42\t", FALSE); }},
      {"server", [&] { return DownloadFile(server, local, "", "", FALSE); }},
      {"file name, whole download", [&] { return FtpDownloadFile(name, local, "", "", FALSE); }},
      {"file name, by blocks", [&] { return FtpDownloadFileByBlocks(name, local, "", "", FALSE); }},
      {"file name, upload", [&] { return FtpUploadFile(up, Url("/up.bin\r\nDELE victim.txt"), "", "", FALSE); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    winplat::ClearMessageBoxLog();
    EXPECT_FALSE(c.transfer());
    const auto boxes = winplat::GetMessageBoxLog();
    EXPECT_EQ(1u, boxes.size());
    for (const auto& box : boxes) {
      EXPECT_NE(std::string::npos, box.text.find("Steuerzeichen")) << box.text;
      EXPECT_EQ(std::string::npos, box.text.find("Geheim")) << box.text;
    }
  }
  EXPECT_EQ("keep", m_ftp.Get("victim.txt"));
  EXPECT_EQ("", m_ftp.Log());
  EXPECT_FALSE(m_ftp.Has("up.bin"));
  EXPECT_FALSE(m_temp.Exists("in"));
}

TEST_F(TransferTest, AServerThatRefusesEveryLoginGivesFalse) {
  LocalServer refusing("ftp_server.py", {"refuse"});
  INET_NEED_SERVER(refusing);
  const CString url = refusing.Url("ftp", "/a.bin").c_str();
  m_temp.Write("up.bin", "x");
  EXPECT_FALSE(FtpDownloadFile(url, m_temp.Win("x.bin"), "", "", FALSE));
  EXPECT_FALSE(FtpDownloadFileByBlocks(url, m_temp.Win("x.bin"), "tester", "Geheim-42", FALSE));
  EXPECT_FALSE(FtpUploadFile(m_temp.Win("up.bin"), url, "", "", FALSE));
  EXPECT_FALSE(m_temp.Exists("x.bin"));
  EXPECT_EQ(std::string::npos, refusing.Log().find("STOR"));
}

TEST_F(TransferTest, ShowShortInfoShowsTheTextModally) {
  std::string shown;
  ui::ModalScript script;
  script.Wait(0)
      .Do([&](HWND h) {
        char buffer[256] = {0};
        ::GetWindowText(::GetDlgItem(h, IDC_SHORTINFO_TEXT), buffer, sizeof buffer);
        shown = buffer;
      })
      .Wait(1000);
  ui::PushModalScript(script);
  ShowShortInfo("Datei wurde übertragen", nullptr);
  EXPECT_EQ("Datei wurde übertragen", shown);
}

}  // namespace
