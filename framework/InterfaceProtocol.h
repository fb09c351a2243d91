// The parameter documents of the host interface: an action, its parameters as (type text, 32-bit value)
// pairs. Values that stand for objects are ids of the interface handle table, never addresses; documents
// are passed as their document-store handle values.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/mfc/CString.h"
#include "platform/qxdom/qxdom.h"

// The interface procedure of a module (or a host function registered below): takes the parameter document.
typedef int (*InterfaceProc)(int paramDoc);

// A document handle as the 32-bit value of a parameter (an id of the handle table below, the same for the
// same handle), and back; 0 / null for no document or an unknown value.
int DocumentValue(HQXDOC doc);
HQXDOC DocumentFromValue(int value);

// Adds a root child "param" with "num" = the current "numOfParams" (0 when missing), "type" and "value",
// then sets "numOfParams" to one more. Nothing happens when the root is missing.
void AddInterfaceParam(HQXDOC doc, LPCTSTR type, int value);
// A new parameter document named "dummy" with the action and, when notImplementedWarning is set,
// "NotImplementedWarning" = 1.
HQXDOC CreateInterfaceDoc(LPCTSTR action, bool notImplementedWarning);

// One parameter as a receiver reads it: the root's first child whose "num" has the text "%ld" of the index.
struct InterfaceParam {
  CString type;  // empty when the parameter is missing
  int value = 0;
};
InterfaceParam ReadInterfaceParam(HQXDOC doc, int index);

// Host functions reachable through the program table: an entry whose library is the host program names
// one of them by its procedure name. The host registers them at start; nothing is ever called through an
// address read from text.
void RegisterHostInterfaceProc(LPCTSTR procName, InterfaceProc proc);
void UnregisterHostInterfaceProcs();
InterfaceProc FindHostInterfaceProc(LPCTSTR procName);

// Objects handed through parameter documents: each gets an id under its type text ("CString*",
// "vecExportToStruct*", ...). A lookup with an unknown id or another type text finds nothing.
int RegisterInterfaceObject(void* object, LPCTSTR typeText);
void UnregisterInterfaceObject(int id);
void* FindInterfaceObject(int id, LPCTSTR typeText);

template <class T>
T* FindInterfaceObjectAs(int id, LPCTSTR typeText) {
  return static_cast<T*>(FindInterfaceObject(id, typeText));
}

// Registers an object for the life of this holder.
class CInterfaceObjectId {
 public:
  CInterfaceObjectId(void* object, LPCTSTR typeText) : m_id(RegisterInterfaceObject(object, typeText)) {}
  ~CInterfaceObjectId() { UnregisterInterfaceObject(m_id); }
  CInterfaceObjectId(const CInterfaceObjectId&) = delete;
  CInterfaceObjectId& operator=(const CInterfaceObjectId&) = delete;
  int Value() const { return m_id; }

 private:
  int m_id;
};

// The host's list of export targets ("vecExportToStruct*"): pairs of texts.
struct ExportToEntry {
  CString first;
  CString second;
};
typedef std::vector<ExportToEntry> vecExportToStruct;
