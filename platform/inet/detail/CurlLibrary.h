// libcurl is loaded on the first transfer rather than linked (platform/inet/CurlLibrary.cpp).
#pragma once

#include <string>

namespace inet::detail {

// Loads libcurl, once. False, with what is missing in *why, when it cannot be loaded: no transfer can run then.
bool LoadCurl(std::string* why);

}  // namespace inet::detail
