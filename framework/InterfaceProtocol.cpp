/*
 * Keeps three process-wide tables behind one mutex: host procedures by name, objects by integer id
 * with a type text, and the id given to each document handle. Document handles take their ids from
 * the same counter and object table as registered objects, so DocumentFromValue is an object
 * lookup limited to the document type text. The parameter-document helpers read and write the
 * root's "param" children through the document store calls and do not take the lock.
 */
#include "framework/InterfaceProtocol.h"

#include <map>
#include <mutex>
#include <string>

namespace {

// Function-local statics are built on first use, so the tables exist whenever a registration first
// reaches them.
std::mutex& TableMutex() {
  static std::mutex m;
  return m;
}

std::map<std::string, InterfaceProc>& HostProcs() {
  static std::map<std::string, InterfaceProc> procs;
  return procs;
}

struct ObjectEntry {
  void* object;
  std::string type;
};

std::map<int, ObjectEntry>& Objects() {
  static std::map<int, ObjectEntry> objects;
  return objects;
}

// Only incremented while TableMutex is held; starting above 0 means 0 is never handed out as an
// id.
int g_nextObjectId = 0x1000;  // ids are never reused; 0 is no object

// Document handles are wider than a parameter value: each gets one id of the object table (kept, as a
// handle is never reused; a closed document's handle is refused by the store).
const char kDocumentType[] = "\x01HQXDOC";

std::map<HQXDOC, int>& DocumentIds() {
  static std::map<HQXDOC, int> ids;
  return ids;
}

}  // namespace

int DocumentValue(HQXDOC doc) {
  if (!doc) return 0;
  std::lock_guard<std::mutex> lock(TableMutex());
  // operator[] inserts 0 for an unseen handle, which the check below turns into a new id; a handle
  // seen before gets its earlier id back.
  int& id = DocumentIds()[doc];
  if (!id) {
    id = g_nextObjectId++;
    Objects()[id] = ObjectEntry{doc, kDocumentType};
  }
  return id;
}

HQXDOC DocumentFromValue(int value) {
  std::lock_guard<std::mutex> lock(TableMutex());
  const auto it = Objects().find(value);
  if (it == Objects().end() || it->second.type != kDocumentType) return nullptr;
  return static_cast<HQXDOC>(it->second.object);
}

void AddInterfaceParam(HQXDOC doc, LPCTSTR type, int value) {
  HQXELEM root = QXDOM_GetRootElement(doc);
  if (!root) return;
  // The count gives the next parameter's "num": the first added gets 0, the second 1.
  const int count = QXDOM_GetIntWithDefault(root, "numOfParams", 0, 0);
  HQXELEM param = QXDOM_AddChildElement(root, "param");
  QXDOM_SetInt(param, "num", count);
  QXDOM_SetString(param, "type", type ? type : "");
  QXDOM_SetInt(param, "value", value);
  QXDOM_SetInt(root, "numOfParams", count + 1);
}

HQXDOC CreateInterfaceDoc(LPCTSTR action, bool notImplementedWarning) {
  HQXDOC doc = QXDOM_CreateDoc("dummy");
  HQXELEM root = QXDOM_GetRootElement(doc);
  QXDOM_SetString(root, "action", action);
  if (notImplementedWarning) QXDOM_SetInt(root, "NotImplementedWarning", 1);
  return doc;
}

InterfaceParam ReadInterfaceParam(HQXDOC doc, int index) {
  InterfaceParam p;
  CString num;
  // The index as decimal text, matched against the "num" that AddInterfaceParam wrote with
  // QXDOM_SetInt.
  num.Format("%ld", static_cast<long>(index));
  HQXELEM param = QXDOM_FindFirstChildWithAttr(QXDOM_GetRootElement(doc), "num", num);
  if (!param) return p;
  p.type = QXDOM_GetString(param, "type");
  p.value = QXDOM_GetInt(param, "value");
  return p;
}

void RegisterHostInterfaceProc(LPCTSTR procName, InterfaceProc proc) {
  std::lock_guard<std::mutex> lock(TableMutex());
  if (!procName) return;
  // A null procedure removes the name; a non-null one replaces any earlier entry.
  if (proc)
    HostProcs()[procName] = proc;
  else
    HostProcs().erase(procName);
}

void UnregisterHostInterfaceProcs() {
  std::lock_guard<std::mutex> lock(TableMutex());
  HostProcs().clear();
}

InterfaceProc FindHostInterfaceProc(LPCTSTR procName) {
  std::lock_guard<std::mutex> lock(TableMutex());
  if (!procName) return nullptr;
  const auto it = HostProcs().find(procName);
  return it == HostProcs().end() ? nullptr : it->second;
}

int RegisterInterfaceObject(void* object, LPCTSTR typeText) {
  std::lock_guard<std::mutex> lock(TableMutex());
  // Nothing is registered and 0 is returned when the object or the type text is null.
  if (!object || !typeText) return 0;
  const int id = g_nextObjectId++;
  Objects()[id] = ObjectEntry{object, typeText};
  return id;
}

void UnregisterInterfaceObject(int id) {
  std::lock_guard<std::mutex> lock(TableMutex());
  Objects().erase(id);
}

void* FindInterfaceObject(int id, LPCTSTR typeText) {
  std::lock_guard<std::mutex> lock(TableMutex());
  const auto it = Objects().find(id);
  // The type is compared as text, so an object registered under another type text is not found.
  if (it == Objects().end() || !typeText || it->second.type != typeText) return nullptr;
  return it->second.object;
}
