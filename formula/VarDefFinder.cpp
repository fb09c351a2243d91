#include "formula/VarDefFinder.h"

#include "formula/FingerPrint.h"

CVarDef::CXMLDocOptimizer::CXMLDocOptimizer() { m_docs.InitHashTable(103); }

CVarDef::CXMLDocOptimizer::~CXMLDocOptimizer() {
  POSITION pos = m_docs.GetStartPosition();
  while (pos) {
    CString path;
    void* doc = nullptr;
    m_docs.GetNextAssoc(pos, path, doc);
    QXDOM_CloseDoc(static_cast<HQXDOC>(doc));
  }
  m_docs.RemoveAll();
}

HQXDOC CVarDef::CXMLDocOptimizer::GetDoc(LPCTSTR path) {
  void* cached = nullptr;
  if (m_docs.Lookup(path, cached)) return static_cast<HQXDOC>(cached);
  HQXDOC doc = QXDOM_OpenDoc(path);
  if (doc) m_docs.SetAt(path, doc);
  return doc;
}

namespace {

// TRUE when the source's "input" differs from its stored "input_fingerprint"; FALSE when it cannot tell.
BOOL IsSourceInputChanged(HQXDOC source) {
  HQXELEM root = QXDOM_GetRootElement(source);
  HQXELEM input = root ? QXDOM_FindFirstChild(root, "input") : nullptr;
  HQXELEM info = root ? QXDOM_FindFirstChild(root, "info") : nullptr;
  if (!input || !info) return FALSE;
  CFingerPrint current;
  current.FromElement(input);
  BYTE storedBytes[CFingerPrint::kSize] = {};
  if (QXDOM_GetBinDataLength(info, "input_fingerprint") == CFingerPrint::kSize)
    QXDOM_GetBinDataEx(info, "input_fingerprint", storedBytes, CFingerPrint::kSize);
  return current != CFingerPrint(storedBytes);
}

}  // namespace

void CVarDef::CImpValPosListFinder::Find(LPCTSTR positionPath, CStringArray& sourcePaths, CArray<BOOL, BOOL>& changed) {
  const CString path = positionPath ? positionPath : "";
  if (path.GetLength() < 4 || path.Right(4).CompareNoCase(".qxx") != 0) return;
  HQXDOC doc = GetDoc(path);
  HQXELEM root = doc ? QXDOM_GetRootElement(doc) : nullptr;
  HQXELEM input = root ? QXDOM_FindFirstChild(root, "input") : nullptr;
  HQXELEM vardef = input ? QXDOM_FindFirstChild(input, "vardef") : nullptr;
  if (!vardef) return;
  for (HQXELEM child = QXDOM_GetFirstChild(vardef); child; child = QXDOM_GetNextChild(child)) {
    if (QXDOM_GetString(child, "type") != "6") continue;
    const CString varPath = QXDOM_GetString(child, "varPath");
    if (varPath.IsEmpty()) continue;
    const int cut = varPath.Find('\\');
    const CString baseName = cut < 0 ? varPath : varPath.Left(cut);
    if (!IsPlainPositionName(baseName)) continue;
    const CString sourcePath = baseName + ".qxx";
    HQXDOC source = GetDoc(sourcePath);
    sourcePaths.Add(sourcePath);
    changed.Add(source ? IsSourceInputChanged(source) : FALSE);
  }
}
