// What the document part and its editor need of the position data that holds it.
#pragma once

#include "platform/mfc/CString.h"
#include "platform/qxdom/qxdom.h"

class COrvanParser;
class CVarDef;
class CWnd;

class IQuvoSubDataOwner {
 public:
  // The position's variable definitions (they receive the document part's imported values).
  virtual CVarDef& GetVarDef() = 0;
  // The module scope, in which the imported values and the formulas of the document are defined.
  virtual COrvanParser& GetModuleScope() = 0;
  // The complete file name of the position document (empty when it has none); the script hooks take its
  // base name and folder.
  virtual CString GetPositionFileName() const = 0;

  // The editor's position operations; the defaults suit an owner without a position file.
  // The position document (null when none is open); its root's child "info" holds "bIsTemplate".
  virtual HQXDOC GetPositionDoc() const { return nullptr; }
  // Writes the position into the document.
  virtual void WriteDoc(HQXDOC) {}
  // Opens the position's output document when it exists.
  virtual void OpenOutput() {}
  // Rebuilds the position's variables from its input.
  virtual void UpdateVariables() {}
  // The value-transfer dialog over the project's other positions: their chosen export values are merged
  // into the document part's imported values. Whether the user confirmed it.
  virtual BOOL RunValueImportDialog(CWnd* /*parent*/) { return FALSE; }
  // The single-value import dialog: on OK the value is merged into the variable definitions, the variables
  // are refreshed and `name` receives the name it is imported under (a value imported already keeps its
  // name). Whether the user confirmed it.
  virtual BOOL RunSingleValueImport(CWnd* /*parent*/, CString& /*name*/) { return FALSE; }

 protected:
  ~IQuvoSubDataOwner() = default;
};
