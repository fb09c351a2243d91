#include "platform/inet/detail/Transfer.h"

#include <cstring>
#include <mutex>

#include "platform/inet/AfxInet.h"
#include "platform/inet/detail/CurlLibrary.h"

namespace inet::detail {

namespace {

// Every connection and transfer starts here: without libcurl it fails, naming the missing library.
void GlobalInit() {
  std::string why;
  if (!LoadCurl(&why)) throw new CInternetException(ERROR_INTERNET_INTERNAL_ERROR, why.c_str());
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

constexpr long kPollMs = 20;

std::string& CertificateAuthorityForTests() {
  static std::string path;
  return path;
}

}  // namespace

Multi::Multi() {
  GlobalInit();
  handle = curl_multi_init();
}

Multi::~Multi() {
  if (handle) curl_multi_cleanup(handle);
}

Transfer::Transfer(const Settings& settings, std::shared_ptr<Multi> multi)
    : m_settings(settings), m_multi(std::move(multi)) {
  GlobalInit();
  m_easy = curl_easy_init();
}

Transfer::~Transfer() {
  Stop();
  if (m_easy) curl_easy_cleanup(m_easy);
  curl_slist_free_all(m_headers);
}

void Transfer::Prepare(const std::string& url, const std::string& user, const std::string& password) {
  Stop();
  curl_easy_reset(m_easy);
  curl_slist_free_all(m_headers);
  m_headers = nullptr;
  m_sink = m_source = nullptr;
  m_upload = m_bodyStarted = false;
  m_buffer.clear();
  m_bufferPos = 0;
  m_result = CURLE_OK;
  m_done = false;
  m_error[0] = '\0';
  m_password = password;

  curl_easy_setopt(m_easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(m_easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(m_easy, CURLOPT_ERRORBUFFER, m_error);
  if (!m_settings.agent.empty()) curl_easy_setopt(m_easy, CURLOPT_USERAGENT, m_settings.agent.c_str());
  curl_easy_setopt(m_easy, CURLOPT_CONNECTTIMEOUT_MS, m_settings.connectMs);
  if (m_settings.direct) {
    curl_easy_setopt(m_easy, CURLOPT_PROXY, "");
  } else if (!m_settings.proxy.empty()) {
    curl_easy_setopt(m_easy, CURLOPT_PROXY, m_settings.proxy.c_str());
    if (!m_settings.proxyBypass.empty()) curl_easy_setopt(m_easy, CURLOPT_NOPROXY, m_settings.proxyBypass.c_str());
  }
  // Certificates are always checked, against the system's store.
  curl_easy_setopt(m_easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(m_easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!CertificateAuthorityForTests().empty())
    curl_easy_setopt(m_easy, CURLOPT_CAINFO, CertificateAuthorityForTests().c_str());
  if (!user.empty()) curl_easy_setopt(m_easy, CURLOPT_USERNAME, user.c_str());
  if (!password.empty()) curl_easy_setopt(m_easy, CURLOPT_PASSWORD, password.c_str());
  curl_easy_setopt(m_easy, CURLOPT_WRITEFUNCTION, &Transfer::OnWrite);
  curl_easy_setopt(m_easy, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(m_easy, CURLOPT_READFUNCTION, &Transfer::OnRead);
  curl_easy_setopt(m_easy, CURLOPT_READDATA, this);
  curl_easy_setopt(m_easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
  curl_easy_setopt(m_easy, CURLOPT_HEADERDATA, this);
}

void Transfer::AddHeader(const char* line) {
  m_headers = curl_slist_append(m_headers, line);
  curl_easy_setopt(m_easy, CURLOPT_HTTPHEADER, m_headers);
}

void Transfer::Stop() {
  if (m_added) {
    curl_multi_remove_handle(m_multi->handle, m_easy);
    m_added = false;
  }
}

CURLcode Transfer::Run(const std::function<bool()>& enough) {
  // What arrived before a failure is still handed out; the failure comes after it.
  const auto finished = [&] { return m_result != CURLE_OK && enough && enough() ? CURLE_OK : m_result; };
  if (m_done) return finished();
  if (!m_added) {
    if (!m_multi->handle || !m_easy || curl_multi_add_handle(m_multi->handle, m_easy) != CURLM_OK) {
      m_done = true;
      return m_result = CURLE_FAILED_INIT;
    }
    m_added = true;
    Touch();
  }
  const auto idle = std::chrono::milliseconds(m_upload ? m_settings.sendMs : m_settings.receiveMs);
  for (;;) {
    int running = 0;
    if (curl_multi_perform(m_multi->handle, &running) != CURLM_OK) {
      Stop();
      m_done = true;
      return m_result = CURLE_FAILED_INIT;
    }
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(m_multi->handle, &left)) {
      if (msg->msg == CURLMSG_DONE && msg->easy_handle == m_easy) {
        m_result = msg->data.result;
        m_done = true;
      }
    }
    if (m_done) {
      Stop();
      return finished();
    }
    if (enough && enough()) return CURLE_OK;
    if (std::chrono::steady_clock::now() - m_lastActivity > idle) {
      Stop();
      m_done = true;
      std::strcpy(m_error, "Time-out: the server did not answer in time");
      return m_result = CURLE_OPERATION_TIMEDOUT;
    }
    curl_multi_poll(m_multi->handle, nullptr, 0, kPollMs, nullptr);
  }
}

CURLcode Transfer::Perform() { return Run(nullptr); }

CURLcode Transfer::Start() {
  return Run([this] { return m_bodyStarted; });
}

size_t Transfer::Read(void* buffer, size_t count, CURLcode* result) {
  const CURLcode code = Run([this, count] { return m_buffer.size() - m_bufferPos >= count; });
  if (result) *result = code;
  if (code != CURLE_OK) return 0;
  const size_t n = std::min(count, m_buffer.size() - m_bufferPos);
  if (n) std::memcpy(buffer, m_buffer.data() + m_bufferPos, n);
  m_bufferPos += n;
  if (m_bufferPos == m_buffer.size()) {
    m_buffer.clear();
    m_bufferPos = 0;
  }
  return n;
}

long Transfer::ResponseCode() const {
  long code = 0;
  curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &code);
  return code;
}

size_t Transfer::OnWrite(char* data, size_t size, size_t count, void* self) {
  auto* t = static_cast<Transfer*>(self);
  const size_t n = size * count;
  t->Touch();
  // The body of an answer that is followed to another address is not part of the file.
  long code = 0;
  char* next = nullptr;
  curl_easy_getinfo(t->m_easy, CURLINFO_RESPONSE_CODE, &code);
  if (code >= 300 && code < 400 && curl_easy_getinfo(t->m_easy, CURLINFO_REDIRECT_URL, &next) == CURLE_OK && next)
    return n;
  t->m_bodyStarted = true;
  if (t->m_sink) return std::fwrite(data, 1, n, t->m_sink);
  t->m_buffer.append(data, n);
  return n;
}

size_t Transfer::OnRead(char* data, size_t size, size_t count, void* self) {
  auto* t = static_cast<Transfer*>(self);
  t->Touch();
  if (!t->m_source) return 0;
  const size_t n = std::fread(data, 1, size * count, t->m_source);
  if (n == 0 && std::ferror(t->m_source)) return CURL_READFUNC_ABORT;
  return n;
}

size_t Transfer::OnHeader(char*, size_t size, size_t count, void* self) {
  static_cast<Transfer*>(self)->Touch();
  return size * count;
}

unsigned long Transfer::ErrorCode(CURLcode code) const {
  switch (code) {
    case CURLE_OK: return 0;
    case CURLE_OPERATION_TIMEDOUT: return ERROR_INTERNET_TIMEOUT;
    case CURLE_URL_MALFORMAT: return ERROR_INTERNET_INVALID_URL;
    case CURLE_UNSUPPORTED_PROTOCOL: return ERROR_INTERNET_UNRECOGNIZED_SCHEME;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return ERROR_INTERNET_NAME_NOT_RESOLVED;
    case CURLE_COULDNT_CONNECT: return ERROR_INTERNET_CANNOT_CONNECT;
    case CURLE_LOGIN_DENIED: return ERROR_INTERNET_LOGIN_FAILURE;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CONNECT_ERROR: return ERROR_INTERNET_SEC_INVALID_CERT;
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING: return ERROR_INTERNET_CONNECTION_ABORTED;
    case CURLE_FAILED_INIT:
    case CURLE_OUT_OF_MEMORY: return ERROR_INTERNET_INTERNAL_ERROR;
    default: return ERROR_INTERNET_EXTENDED_ERROR;
  }
}

std::string Transfer::ErrorText(CURLcode code) const {
  std::string text = m_error[0] ? m_error : curl_easy_strerror(code);
  // A server may echo what it was sent: the password never stands in the text.
  if (!m_password.empty())
    for (size_t at = text.find(m_password); at != std::string::npos; at = text.find(m_password, at + 3))
      text.replace(at, m_password.size(), "***");
  return text;
}

std::string EncodePath(const std::string& path, bool absoluteFtp) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  size_t from = 0;
  if (absoluteFtp && !path.empty() && path[0] == '/') {
    out = "/%2F";
    from = 1;
  } else if (path.empty() || path[0] != '/') {
    out += '/';
  }
  for (size_t i = from; i < path.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(path[i]);
    if (std::isalnum(c) || std::strchr("-._~/", c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

bool IsPlainServerName(const std::string& server) {
  if (server.empty()) return false;
  if (server.front() == '[') {
    if (server.back() != ']' || server.size() < 3) return false;
    for (size_t i = 1; i + 1 < server.size(); ++i)
      if (!std::isxdigit(static_cast<unsigned char>(server[i])) && server[i] != ':' && server[i] != '.') return false;
    return true;
  }
  for (unsigned char c : server)
    if (!std::isalnum(c) && c != '.' && c != '-' && c != '_') return false;
  return true;
}

}  // namespace inet::detail

void inet::SetCertificateAuthorityForTests(const char* pemFile) {
  inet::detail::CertificateAuthorityForTests() = pemFile ? pemFile : "";
}
