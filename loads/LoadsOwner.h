// What the load-combination data and the load transfers need of the position data that holds them.
#pragma once

#include "platform/mfc/CString.h"
#include "platform/qxdom/qxdom.h"

class CLKData;

class ILoadsOwner {
 public:
  // The document of the open position file (null when none is open): its root, "input" and file name.
  virtual HQXDOC GetPositionDoc() const = 0;
  // The position's own load-combination data.
  virtual CLKData& GetLKData() = 0;
  // The complete file name of the position file; empty when it has none.
  virtual CString GetPositionFileName() const = 0;
  // The program id of a position file as the program table knows it (program code and module code joined in
  // lower case); empty when the table has no entry for the file.
  virtual CString GetProgramIdOfFile(LPCTSTR path) = 0;

 protected:
  ~ILoadsOwner() = default;
};
