// Arbitrary bytes as a document file: open, walk the whole tree (children, attributes by handle and by
// name as text, numbers and binary data), fingerprint, save and open again. Checks that both ways to an
// attribute agree and that a saved document reads back with the same fingerprint. The files are served
// from memory: nothing is read from or written to the disk.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/qxdom/qxdom.h"

namespace {

// Both files are served from memory.
std::string g_inHost;
std::string g_outHost;
std::string g_inWin;
std::string g_outWin;

std::string Bytes(HQXATTR attr) {
  const DWORD length = QXDOM_GetBinDataLengthByHandle(attr);
  std::string bytes(length, '\0');
  FUZZ_CHECK(QXDOM_GetBinDataByHandle(attr, bytes.data()));
  return bytes;
}

void VisitAttributes(HQXELEM elem) {
  for (HQXATTR attr = QXDOM_GetFirstAttrHandle(elem); attr; attr = QXDOM_GetNextAttrHandle(attr)) {
    const CString name = QXDOM_GetAttrNameByHandle(attr);
    FUZZ_CHECK(!name.IsEmpty());
    const CString text = QXDOM_GetStringByHandle(attr);
    const std::string bytes = Bytes(attr);
    // Text is the bytes up to the first zero.
    FUZZ_CHECK(std::string(static_cast<LPCTSTR>(text)) == std::string(bytes.c_str()));

    // The same attribute by name (names are unique within an element).
    FUZZ_CHECK(QXDOM_GetString(elem, name) == text);
    FUZZ_CHECK(QXDOM_GetInt(elem, name) == QXDOM_GetIntByHandle(attr));
    const double byName = QXDOM_GetDouble(elem, name);
    const double byHandle = QXDOM_GetDoubleByHandle(attr);
    FUZZ_CHECK(std::memcmp(&byName, &byHandle, sizeof byName) == 0);
    (void)QXDOM_GetIntWithDefault(elem, name, -7, 1);
    (void)QXDOM_GetDoubleWithDefault(elem, name, -7.5, 1);
    FUZZ_CHECK(QXDOM_IsBinaryAttr(elem, name) == QXDOM_IsBinaryAttrByHandle(attr));
    FUZZ_CHECK(QXDOM_GetBinDataLength(elem, name) == bytes.size());
    std::string copy(bytes.size(), '\0');
    FUZZ_CHECK(QXDOM_GetBinData(elem, name, copy.data()) && copy == bytes);
    char small[3] = {};
    const DWORD got = QXDOM_GetBinDataByHandleEx(attr, small, sizeof small);
    FUZZ_CHECK(got == (bytes.size() < sizeof small ? bytes.size() : sizeof small));
    FUZZ_CHECK(std::memcmp(small, bytes.data(), got) == 0);

    // A search by this attribute's text finds this element or an earlier sibling.
    HQXELEM parent = QXDOM_GetParentElement(elem);
    if (parent && bytes.find('\0') == std::string::npos)
      FUZZ_CHECK(QXDOM_FindFirstChildWithAttr(parent, name, text) != nullptr);
  }
}

// Every element in document order, without recursion.
size_t Walk(HQXDOC doc) {
  HQXELEM root = QXDOM_GetRootElement(doc);
  FUZZ_CHECK(root != nullptr && QXDOM_GetParentElement(root) == nullptr);
  size_t count = 0;
  HQXELEM elem = root;
  while (elem) {
    ++count;
    FUZZ_CHECK(QXDOM_GetDocOfElement(elem) == doc);
    const CString name = QXDOM_GetElementName(elem);
    FUZZ_CHECK(!name.IsEmpty());
    VisitAttributes(elem);
    if (HQXELEM parent = QXDOM_GetParentElement(elem)) FUZZ_CHECK(QXDOM_FindFirstChild(parent, name) != nullptr);

    if (HQXELEM child = QXDOM_GetFirstChild(elem)) {
      FUZZ_CHECK(QXDOM_FindFirstChild(elem, nullptr) == child);
      FUZZ_CHECK(QXDOM_GetParentElement(child) == elem);
      elem = child;
      continue;
    }
    while (elem && elem != root && !QXDOM_GetNextChild(elem)) elem = QXDOM_GetParentElement(elem);
    elem = elem && elem != root ? QXDOM_GetNextChild(elem) : nullptr;
  }
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::string folder = fuzzsupport::SubFolder("docs");
  g_inHost = fuzzsupport::MemoryFile(folder + "/in.qxx");
  g_outHost = fuzzsupport::MemoryFile(folder + "/out.qxx");
  g_inWin = fuzzsupport::WinPath(g_inHost);
  g_outWin = fuzzsupport::WinPath(g_outHost);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  winplat::SetMemoryFile(g_inHost, std::string(reinterpret_cast<const char*>(data), size));
  HQXDOC doc = QXDOM_OpenDoc(g_inWin.c_str());
  if (!doc) return 0;

  const size_t count = Walk(doc);
  BYTE digest[16];
  FUZZ_CHECK(QXDOM_GetFingerPrint(QXDOM_GetRootElement(doc), digest));
  (void)QXDOM_GetIntByPath(doc, "input\\steu", "system", -1);

  // What is saved reads back unchanged.
  FUZZ_CHECK(QXDOM_SaveDocAs(doc, g_outWin.c_str()));
  FUZZ_CHECK(!fuzzsupport::MemoryBytes(g_outHost).empty());
  HQXDOC again = QXDOM_OpenDoc(g_outWin.c_str());
  FUZZ_CHECK(again != nullptr);
  BYTE digestAgain[16];
  FUZZ_CHECK(QXDOM_GetFingerPrint(QXDOM_GetRootElement(again), digestAgain));
  FUZZ_CHECK(std::memcmp(digest, digestAgain, sizeof digest) == 0);
  FUZZ_CHECK(Walk(again) == count);
  BYTE digestOfFile[16];
  FUZZ_CHECK(QXDOM_GetFingerPrintOfFile(g_outWin.c_str(), winplat::FileKind::kPosition, digestOfFile));
  FUZZ_CHECK(std::memcmp(digest, digestOfFile, sizeof digest) == 0);

  QXDOM_CloseDoc(again);
  QXDOM_CloseDoc(doc);
  return 0;
}
