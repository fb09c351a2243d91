/*
 * Turns a Windows save path into a host path, throwing a FileError naming the operation when none
 * results.
 */
#include "platform/plotvane/GraphWnd.h"

#include "platform/win/pathmap.h"

namespace plotvane {

std::string SavePath(LPCTSTR winPath, const char* operation) {
  // A null or empty path skips mapping and fails below.
  std::string host = winPath && *winPath ? winplat::ToHostPath(winPath) : std::string();
  if (host.empty()) {
    throw Error(ErrorCode::FileError,
                std::string(operation) + ": no file for the path \"" + (winPath ? winPath : "") + "\"");
  }
  return host;
}

}  // namespace plotvane
