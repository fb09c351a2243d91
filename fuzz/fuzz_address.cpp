// Arbitrary bytes as an address text typed by a user: split by AfxParseURL and normalised by NormalizeUrl
// and NormalizeLocalPath. A parsed address has a server and a port of 1 to 65535 and an object that
// begins with a separator; a normalised address has no backslash and no leading blank, and parses again
// to the same service, server and port.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "env/InternetTransfer.h"
#include "platform/inet/AfxInet.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (text.find('\0') != std::string::npos) return 0;

  DWORD service = 0;
  CString server, object;
  INTERNET_PORT port = 0;
  const bool parsed = AfxParseURL(text.c_str(), service, server, object, port);
  if (parsed && service != AFX_INET_SERVICE_FILE) {
    Check(!server.IsEmpty());
    Check(!object.IsEmpty() && (object[0] == '/' || object[0] == '\\'));
    Check(service == AFX_INET_SERVICE_UNK || port != 0);
  }

  const CString url = NormalizeUrl(text.c_str());
  Check(url.Find('\\') < 0);
  Check(url.IsEmpty() || url[0] != ' ');
  DWORD service2 = 0;
  CString server2, object2;
  INTERNET_PORT port2 = 0;
  if (parsed && (service == AFX_INET_SERVICE_HTTP || service == AFX_INET_SERVICE_FTP) && server.Find('%') < 0 &&
      server.Find(' ') < 0) {
    Check(AfxParseURL(url, service2, server2, object2, port2));
    Check(service2 == service && server2 == server && port2 == port);
  }

  const CString local = NormalizeLocalPath(text.c_str());
  Check(local.IsEmpty() || local[0] != ' ');
  return 0;
}
