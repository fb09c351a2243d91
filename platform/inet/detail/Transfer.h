// One libcurl transfer driven by our own loop, so that a transfer can be read in blocks and an idle
// connection ends after a time-out of milliseconds. Transfers made from one connection share a multi
// handle, and with it the open connections to the server.
#pragma once

#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace inet::detail {

// What a session sets on every transfer.
struct Settings {
  std::string agent;
  long connectMs = 60000;
  long receiveMs = 30000;
  long sendMs = 30000;
  bool direct = false;  // no proxy, whatever the environment names
  std::string proxy;
  std::string proxyBypass;
};

// A multi handle (and its cache of open connections) shared by the transfers of one connection.
struct Multi {
  Multi();
  ~Multi();
  Multi(const Multi&) = delete;
  Multi& operator=(const Multi&) = delete;
  CURLM* handle;
};

class Transfer {
 public:
  Transfer(const Settings& settings, std::shared_ptr<Multi> multi);
  ~Transfer();
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  // Resets the handle to the session's settings for a new transfer of the address; the password, when
  // given, is removed from every error text.
  void Prepare(const std::string& url, const std::string& user, const std::string& password);
  CURL* Easy() const { return m_easy; }
  // The body goes to the file (else into the read buffer); an upload reads from the file.
  void SetSink(FILE* sink) { m_sink = sink; }
  void SetSource(FILE* source) { m_source = source; }
  // An upload sends by the send time-out, everything else waits by the receive time-out.
  void SetUpload(bool upload) { m_upload = upload; }
  // An extra request header line, sent from the next run on.
  void AddHeader(const char* line);

  // Runs the whole transfer; its result.
  CURLcode Perform();
  // Runs until the first byte of the body arrives or the transfer ends; the result so far.
  CURLcode Start();
  // Copies up to count bytes of the body, running the transfer as needed; 0 at the end. The result so far
  // in *result.
  size_t Read(void* buffer, size_t count, CURLcode* result);
  // Cuts an unfinished transfer off.
  void Stop();

  long ResponseCode() const;
  // The error code of the layer and a text for the result (no user, no password).
  unsigned long ErrorCode(CURLcode code) const;
  std::string ErrorText(CURLcode code) const;

 private:
  CURLcode Run(const std::function<bool()>& enough);
  void Touch() { m_lastActivity = std::chrono::steady_clock::now(); }
  static size_t OnWrite(char* data, size_t size, size_t count, void* self);
  static size_t OnRead(char* data, size_t size, size_t count, void* self);
  static size_t OnHeader(char* data, size_t size, size_t count, void* self);

  Settings m_settings;
  std::shared_ptr<Multi> m_multi;
  CURL* m_easy;
  curl_slist* m_headers = nullptr;
  bool m_added = false;
  bool m_done = true;
  bool m_upload = false;
  bool m_bodyStarted = false;
  CURLcode m_result = CURLE_OK;
  FILE* m_sink = nullptr;
  FILE* m_source = nullptr;
  std::string m_buffer;
  size_t m_bufferPos = 0;
  std::string m_password;
  char m_error[CURL_ERROR_SIZE] = {0};
  std::chrono::steady_clock::time_point m_lastActivity;
};

// Encodes a path for an address: every byte but letters, digits, "-._~/" as %XX; a path that begins with
// "/" is taken from the server's root ("/%2F...") when absoluteFtp is set.
std::string EncodePath(const std::string& path, bool absoluteFtp);
// Whether a server name may stand in an address as it is (letters, digits, ".-_", or "[...]" for IPv6).
bool IsPlainServerName(const std::string& server);

}  // namespace inet::detail
