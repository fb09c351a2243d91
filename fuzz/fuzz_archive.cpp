// Arbitrary bytes loaded through CArchive: strings, counts, text lines, collections and a graph of objects
// (new classes, back references to classes and objects, cycles). What was loaded is stored again; loading
// and storing that once more must give the same bytes.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/mfc/afx.h"

namespace {

// Every node alive; nodes point at each other without owning, so the harness frees them all at the end.
std::set<CObject*>& LiveNodes() {
  static std::set<CObject*>* nodes = new std::set<CObject*>;
  return *nodes;
}

// Nesting the harness allows: a stored graph may be as deep as the archive is long.
constexpr int kMaxDepth = 64;
int g_depth = 0;

}  // namespace

class CFuzzNode : public CObject {
  DECLARE_SERIAL(CFuzzNode)

 public:
  CFuzzNode() { LiveNodes().insert(this); }
  ~CFuzzNode() override { LiveNodes().erase(this); }

  void Serialize(CArchive& ar) override;

  CString m_name;
  int m_value = 0;
  double m_number = 0.0;
  CStringArray m_texts;
  CDWordArray m_words;
  CStringList m_list;
  CMapStringToString m_map;
  std::vector<CFuzzNode*> m_children;  // not owned; may repeat, may point back up
};

IMPLEMENT_SERIAL(CFuzzNode, CObject, VERSIONABLE_SCHEMA | 2)

void CFuzzNode::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_name << m_value << m_number;
    m_texts.Serialize(ar);
    m_words.Serialize(ar);
    m_list.Serialize(ar);
    m_map.Serialize(ar);
    ar.WriteCount(m_children.size());
    for (CFuzzNode* child : m_children) ar << child;
    return;
  }
  const UINT schema = ar.GetObjectSchema();
  ar >> m_name >> m_value;
  if (schema >= 2) {
    ar >> m_number;
    m_texts.Serialize(ar);
    m_words.Serialize(ar);
    m_list.Serialize(ar);
    m_map.Serialize(ar);
  }
  // Each child takes at least two bytes, so the count cannot outrun the archive.
  DWORD_PTR n = ar.ReadCount();
  if (n > 0 && g_depth >= kMaxDepth) AfxThrowArchiveException(CArchiveException::badIndex);
  ++g_depth;
  try {
    for (; n > 0; --n) {
      CFuzzNode* child = nullptr;
      ar >> child;
      m_children.push_back(child);
    }
  } catch (...) {
    --g_depth;
    throw;
  }
  --g_depth;
}

namespace {

struct Loaded {
  CString text;
  CObject* first = nullptr;
  CObject* second = nullptr;
  CStringArray* strings = nullptr;
  CWordArray words;
  CByteArray bytes;
  CMapStringToString map;
  int stage = 0;  // how many steps succeeded
};

// Loads as far as the bytes allow; the first exception ends it. The text lines of the lead are read but not
// kept: their line ends are not stored back as they were.
void Load(CArchive& ar, Loaded& out, bool withLead) {
  try {
    if (withLead) {
      CString line;
      ar.ReadString(line);
      char chars[8];
      ar.ReadString(chars, sizeof chars);
      (void)ar.ReadCount();
    }
    ar >> out.text;
    ++out.stage;
    out.first = ar.ReadObject(RUNTIME_CLASS(CFuzzNode));
    ++out.stage;
    out.second = ar.ReadObject(RUNTIME_CLASS(CFuzzNode));  // often a back reference
    ++out.stage;
    out.strings = static_cast<CStringArray*>(ar.ReadObject(RUNTIME_CLASS(CStringArray)));
    ++out.stage;
    out.words.Serialize(ar);
    ++out.stage;
    out.bytes.Serialize(ar);
    ++out.stage;
    out.map.Serialize(ar);
    ++out.stage;
  } catch (CException* e) {
    e->Delete();
  }
}

// Stores what Load kept, as far as it got.
void Store(CArchive& ar, Loaded& in) {
  if (in.stage > 0) ar << in.text;
  if (in.stage > 1) ar.WriteObject(in.first);
  if (in.stage > 2) ar.WriteObject(in.second);
  if (in.stage > 3) ar.WriteObject(in.strings);
  if (in.stage > 4) in.words.Serialize(ar);
  if (in.stage > 5) in.bytes.Serialize(ar);
  if (in.stage > 6) in.map.Serialize(ar);
}

void Free(Loaded& loaded) {
  delete loaded.strings;
  loaded.strings = nullptr;
  while (!LiveNodes().empty()) delete *LiveNodes().begin();
  g_depth = 0;
}

std::string StoreToBytes(Loaded& loaded) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store, 16);
    Store(ar, loaded);
    ar.Close();
  }
  const UINT length = static_cast<UINT>(file.GetLength());
  std::string bytes(length, '\0');
  file.SeekToBegin();
  FUZZ_CHECK(file.Read(bytes.data(), length) == length);
  return bytes;
}

void LoadFromBytes(const std::string& bytes, int bufferSize, bool withLead, Loaded& out) {
  CMemFile file(reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data())), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load, bufferSize);
  Load(ar, out, withLead);
  ar.Close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks the read-ahead size, so values straddle buffer boundaries.
  const int bufferSize = 1 + data[0] % 32;
  const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);

  Loaded first;
  LoadFromBytes(input, bufferSize, true, first);
  const std::string stored = StoreToBytes(first);
  Free(first);

  Loaded second;
  LoadFromBytes(stored, bufferSize, false, second);
  FUZZ_CHECK(second.stage == first.stage);
  const std::string storedAgain = StoreToBytes(second);
  Free(second);
  FUZZ_CHECK(storedAgain == stored);
  return 0;
}
