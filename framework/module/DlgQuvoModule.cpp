// The module library libDlgQuvo.so: its two exports and the load sequence run when it is loaded.
#include "framework/DlgQuvoApp.h"
#include "framework/HostInterface.h"
#include "framework/InterfaceProtocol.h"

extern "C" {

// Calculates the position document (a document handle's parameter value) without a user interface; with
// outputFlag the printable RTF is written next to the position file.
__attribute__((visibility("default"))) int calcFunc(int doc, int outputFlag) {
  return RunModuleEntry("calcFunc", [&] { return CalculateDocument(DocumentFromValue(doc), outputFlag); });
}

// Carries out the action of the parameter document (a document handle's parameter value).
__attribute__((visibility("default"))) int interfaceFunc(int paramDoc) {
  return RunModuleEntry("interfaceFunc", [&] { return HandleInterfaceAction(DocumentFromValue(paramDoc)); });
}

}  // extern "C"

namespace {

__attribute__((constructor)) void LoadModule() { ModuleLoad(); }
__attribute__((destructor)) void UnloadModule() { ModuleUnload(); }

}  // namespace
