// libcurl, loaded on the first transfer: a process that transfers nothing (the host program calculating
// positions) does not load libcurl and the TLS, Kerberos and LDAP libraries it brings. The libcurl functions
// this library calls are defined here, hidden inside it, each resolving libcurl's own on its first call. A
// function it starts to call must be added to the list (libcurl is not linked, so a missing one shows as an
// undefined symbol of the library).
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#pragma GCC visibility push(hidden)
#include <curl/curl.h>
#pragma GCC visibility pop

#include "platform/inet/detail/CurlLibrary.h"

namespace {

constexpr const char* kCurlLibrary = "libcurl.so.4";

struct Library {
  void* handle = nullptr;
  std::string error;
};

Library& Curl() {
  static Library library;
  return library;
}

// The function of the loaded library; a function that is not there ends the process with a message (a
// libcurl older than the one the layer was built with).
void* CurlFunction(const char* name) {
  std::string why;
  if (!inet::detail::LoadCurl(&why)) {
    std::fprintf(stderr, "%s\n", why.c_str());
    std::abort();
  }
  void* function = dlsym(Curl().handle, name);
  if (!function) {
    std::fprintf(stderr, "%s has no %s\n", kCurlLibrary, name);
    std::abort();
  }
  return function;
}

}  // namespace

bool inet::detail::LoadCurl(std::string* why) {
  static std::once_flag once;
  std::call_once(once, [] {
    Curl().handle = dlopen(kCurlLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!Curl().handle) {
      const char* error = dlerror();
      Curl().error = std::string("cannot load ") + kCurlLibrary + " (libcurl, for internet transfers): " +
                     (error ? error : "not found");
      // Callers may take a failed transfer quietly: the missing library is said once.
      std::fprintf(stderr, "%s\n", Curl().error.c_str());
    }
  });
  if (!Curl().handle && why) *why = Curl().error;
  return Curl().handle != nullptr;
}

// ret name params: forwards to the library's function of that name.
#define QUVO_CURL(ret, name, params, args)                                            \
  ret(name) params {                                                                  \
    static const auto real = reinterpret_cast<ret(*) params>(CurlFunction(#name));   \
    return real args;                                                                 \
  }

extern "C" {
QUVO_CURL(CURLcode, curl_global_init, (long flags), (flags))
QUVO_CURL(CURL*, curl_easy_init, (void), ())
QUVO_CURL(void, curl_easy_cleanup, (CURL* curl), (curl))
QUVO_CURL(void, curl_easy_reset, (CURL* curl), (curl))
QUVO_CURL(const char*, curl_easy_strerror, (CURLcode code), (code))
QUVO_CURL(CURLM*, curl_multi_init, (void), ())
QUVO_CURL(CURLMcode, curl_multi_cleanup, (CURLM* multi), (multi))
QUVO_CURL(CURLMcode, curl_multi_add_handle, (CURLM* multi, CURL* curl), (multi, curl))
QUVO_CURL(CURLMcode, curl_multi_remove_handle, (CURLM* multi, CURL* curl), (multi, curl))
QUVO_CURL(CURLMcode, curl_multi_perform, (CURLM* multi, int* running), (multi, running))
QUVO_CURL(CURLMsg*, curl_multi_info_read, (CURLM* multi, int* left), (multi, left))
QUVO_CURL(CURLMcode, curl_multi_poll, (CURLM* multi, struct curl_waitfd* fds, unsigned int count, int timeoutMs,
                                       int* ready),
          (multi, fds, count, timeoutMs, ready))
QUVO_CURL(struct curl_slist*, curl_slist_append, (struct curl_slist* list, const char* text), (list, text))
QUVO_CURL(void, curl_slist_free_all, (struct curl_slist* list), (list))

// The variadic two take one argument, read as libcurl reads it: by the type the option's number gives. Their
// last named parameter is an enumeration, as libcurl declares them (it reads its arguments the same way).
#ifdef __clang__
#pragma clang diagnostic ignored "-Wvarargs"
#endif
CURLcode(curl_easy_setopt)(CURL* curl, CURLoption option, ...) {
  static const auto real = reinterpret_cast<CURLcode (*)(CURL*, CURLoption, ...)>(CurlFunction("curl_easy_setopt"));
  va_list args;
  va_start(args, option);
  CURLcode code;
  if (option < CURLOPTTYPE_OBJECTPOINT)
    code = real(curl, option, va_arg(args, long));
  else if (option < CURLOPTTYPE_OFF_T || option >= CURLOPTTYPE_BLOB)
    code = real(curl, option, va_arg(args, void*));  // data, strings, lists, callbacks, blobs
  else
    code = real(curl, option, va_arg(args, curl_off_t));
  va_end(args);
  return code;
}

CURLcode(curl_easy_getinfo)(CURL* curl, CURLINFO info, ...) {
  static const auto real = reinterpret_cast<CURLcode (*)(CURL*, CURLINFO, ...)>(CurlFunction("curl_easy_getinfo"));
  va_list args;
  va_start(args, info);
  void* out = va_arg(args, void*);  // every kind of information is written through a pointer
  va_end(args);
  return real(curl, info, out);
}
}
