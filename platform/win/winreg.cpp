// The registry functions over the store (see winplat_registry.h).
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/win/codepage.h"
#include "platform/win/detail/fileinternal.h"
#include "platform/win/detail/handletable.h"
#include "platform/win/detail/hostuser.h"
#include "platform/win/detail/regstore.h"
#include "platform/win/detail/syncinternal.h"
#include "platform/win/errhandlingapi.h"
#include "platform/win/processenv.h"
#include "platform/win/timeapi.h"
#include "platform/win/winplat_files.h"
#include "platform/win/winplat_registry.h"
#include "platform/win/winreg.h"

using namespace winplat::detail;

namespace {

using Path = std::vector<std::string>;

struct KeyRef {
  int root = -1;
  Path path;
  REGSAM access = 0;
};

class KeyObject : public KernelObject {
 public:
  bool ClosableByCloseHandle() const override { return false; }
  KeyRef ref;
  uint64_t generation = 0;
  // The key found for ref while the store's key epoch was keyEpoch (null: deleted).
  winplat::detail::RegKey* key = nullptr;
  uint64_t keyEpoch = 0;
};

struct Watch {
  std::weak_ptr<EventObject> event;
  int root;
  Path path;  // upper case
  bool subtree;
  DWORD filter;
};

struct Change {
  int root = -1;
  Path path;  // upper case, of the key that changed
  DWORD kind = 0;
};

using Stamp = winplat::FileStamp;

struct Store {
  std::mutex mutex;
  bool hasOverride = false;
  std::string overrideFile;
  std::string file;
  bool loaded = false;
  bool unreadable = false;   // exists but cannot be read: never written over
  DWORD readError = ERROR_SUCCESS;   // why it cannot be read
  DWORD writeError = ERROR_SUCCESS;  // why the last change could not be written to the file
  bool badLines = false;     // the loaded file had lines that could not be read
  bool backedUp = false;
  std::string rawText;       // the text of a file with bad lines until it is kept as "<file>.bak"
  Stamp stamp;
  RegTree tree;
  uint64_t generation = 1;
  uint64_t keyEpoch = 1;  // changes whenever keys may have gone: a reload or any change of the tree
  std::vector<Watch> watches;
};

Store& TheStore() {
  static Store* s = new Store;
  return *s;
}

std::string HomeFolder() {
  std::string home = HostHomeFolder();
  return home.empty() ? "/tmp" : home;
}

std::string DesiredFile(const Store& s) {
  if (s.hasOverride) return s.overrideFile;
  const char* env = std::getenv("QUVO_REGISTRY_FILE");
  if (env && *env) return env;
  return HomeFolder() + "/.config/quvo/registry.reg";
}

Stamp StampOf(const std::string& file) { return winplat::GetHostFileStamp(file); }

FILETIME Now() {
  FILETIME ft;
  GetSystemTimeAsFileTime(&ft);
  return ft;
}

// The registry functions leave the last error alone; the file functions they use set it.
class KeepLastError {
 public:
  KeepLastError() : saved_(GetLastError()) {}
  ~KeepLastError() { SetLastError(saved_); }
  KeepLastError(const KeepLastError&) = delete;
  KeepLastError& operator=(const KeepLastError&) = delete;

 private:
  DWORD saved_;
};

void Load(Store& s) {
  ++s.keyEpoch;
  s.tree = RegTree();
  s.loaded = true;
  s.unreadable = false;
  s.badLines = false;
  s.backedUp = false;
  std::string().swap(s.rawText);
  s.stamp = StampOf(s.file);
  if (!s.stamp.exists) return;
  std::string text;
  {
    KeepLastError keep;
    if (!winplat::ReadWholeHostFile(s.file, winplat::FileKind::kSettings, text)) {
      s.unreadable = true;
      s.readError = GetLastError();
      return;
    }
  }
  // The keys were last written when the file was (a memory-served file: now).
  FILETIME keyTime = Now();
  if (s.stamp.inode != 0) keyTime = ToFileTime(s.stamp.modifiedNs / 1000000000LL, s.stamp.modifiedNs % 1000000000LL);
  s.badLines = ReadRegedit4(text, s.tree, keyTime) > 0;
  if (s.badLines) s.rawText = std::move(text);
}

// Makes the store follow its file: another file chosen, first use, or changed on disk.
void Sync(Store& s) {
  if (s.hasOverride ? s.overrideFile != s.file : DesiredFile(s) != s.file) {
    s.file = DesiredFile(s);
    s.loaded = false;
    s.watches.clear();
    ++s.generation;
  }
  if (!s.loaded || StampOf(s.file) != s.stamp) Load(s);
}

// Creates the folders the file is to be written in.
bool MakeParentFolders(const std::string& file) {
  size_t slash = file.rfind('/');
  return slash == std::string::npos || MakeHostFolders(file.substr(0, slash), 0700);
}

// Writes the tree over the file, first keeping the text of a file with bad lines as "<file>.bak"; on failure
// s.writeError tells why.
bool Save(Store& s) {
  KeepLastError keep;
  if (s.badLines && !s.backedUp) {
    if (!winplat::ReplaceHostFileAtomically(s.file + ".bak", s.rawText, 0600)) {
      s.writeError = GetLastError();
      return false;
    }
    s.backedUp = true;
    std::string().swap(s.rawText);
  }
  if (winplat::ReplaceHostFileAtomically(s.file, WriteRegedit4(s.tree), 0600)) return true;
  s.writeError = GetLastError();
  return false;
}

// The advisory lock on "<file>.lock", which goes again when the lock is released: the holder removes the file
// before it lets go, and a process that locked a file no longer found at that name (removed by the holder it
// waited for) opens the name anew.
class FileLock {
 public:
  explicit FileLock(const std::string& file) : path_(file + ".lock") {
    for (;;) {
      fd_ = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
      if (fd_ < 0) return;
      int r;
      while ((r = flock(fd_, LOCK_EX)) != 0 && errno == EINTR) {
      }
      if (r != 0) return;  // no advisory locks here: the change goes on without one, as it always could
      struct stat held {}, named {};
      if (fstat(fd_, &held) == 0 && stat(path_.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
          held.st_ino == named.st_ino) {
        locked_ = true;
        return;
      }
      close(fd_);
    }
  }
  ~FileLock() {
    if (fd_ < 0) return;
    if (locked_) unlink(path_.c_str());
    close(fd_);
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  bool ok() const { return fd_ >= 0; }

 private:
  std::string path_;
  int fd_ = -1;
  bool locked_ = false;
};

RegKey* FindKey(RegTree& tree, int root, const Path& path) {
  RegKey* key = &tree.roots[root];
  for (const std::string& part : path) {
    key = key->FindSubkey(part);
    if (!key) return nullptr;
  }
  return key;
}

Path Upper(const Path& path) {
  Path out;
  for (const std::string& p : path) out.push_back(winplat::ToUpperCp1252(p));
  return out;
}

void Fire(Store& s, const Change& change) {
  std::vector<std::shared_ptr<EventObject>> due;
  for (auto it = s.watches.begin(); it != s.watches.end();) {
    auto event = it->event.lock();
    if (!event) {
      it = s.watches.erase(it);
      continue;
    }
    bool prefix = it->path.size() <= change.path.size() &&
                  std::equal(it->path.begin(), it->path.end(), change.path.begin());
    bool hit = it->root == change.root && (it->filter & change.kind) &&
               (it->path == change.path || (it->subtree && prefix));
    if (hit) {
      due.push_back(event);
      it = s.watches.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& e : due) SignalEvent(e);
}

// What a change did to the tree, enough to take it back.
class Undo {
 public:
  enum class Kind { kNothing, kSetValue, kAddValue, kDeleteValue, kAddKey, kDeleteKey, kClear };

  // The key a change touches (for keys added or deleted: their parent), with its time before the change.
  void Touch(RegKey& key) {
    key_ = &key;
    lastWrite_ = key.lastWrite;
  }
  // A value that existed got new data: its position and previous type and data.
  void ValueSet(size_t position, DWORD type, std::vector<BYTE> data) {
    kind_ = Kind::kSetValue;
    position_ = position;
    value_.type = type;
    value_.data = std::move(data);
  }
  // A value was appended.
  void ValueAdded() { kind_ = Kind::kAddValue; }
  // A value was removed from position.
  void ValueDeleted(size_t position, RegValue value) {
    kind_ = Kind::kDeleteValue;
    position_ = position;
    value_ = std::move(value);
  }
  // Keys were created: the top-most of them, by its upper-case name.
  void KeyAdded(std::string upperName) {
    kind_ = Kind::kAddKey;
    upperName_ = std::move(upperName);
  }
  // A key was taken out of the tree with everything below it; it is kept until the change is written.
  void KeyDeleted(std::unique_ptr<RegKey> key) {
    kind_ = Kind::kDeleteKey;
    keys_ = std::move(key);
  }
  // The sub-keys and values of the key were swapped out into `contents`.
  void Cleared(std::unique_ptr<RegKey> contents) {
    kind_ = Kind::kClear;
    keys_ = std::move(contents);
  }

  // Whether the tree changed: a change that leaves everything as it was records nothing.
  bool Changed() const { return kind_ != Kind::kNothing; }

  void Apply() {
    if (!key_) return;
    switch (kind_) {
      case Kind::kNothing:
        break;
      case Kind::kSetValue: {
        RegValue& v = key_->ValueAt(position_);
        v.type = value_.type;
        v.data.swap(value_.data);
        break;
      }
      case Kind::kAddValue:
        key_->TakeValue(key_->Values().size() - 1);
        break;
      case Kind::kDeleteValue:
        key_->InsertValue(position_, std::move(value_));
        break;
      case Kind::kAddKey:
        key_->DetachSubkey(upperName_);
        break;
      case Kind::kDeleteKey:
        key_->AddSubkey(std::move(keys_));
        break;
      case Kind::kClear:
        key_->SwapContents(*keys_);
        break;
    }
    key_->lastWrite = lastWrite_;
    key_ = nullptr;
  }

 private:
  Kind kind_ = Kind::kNothing;
  RegKey* key_ = nullptr;
  FILETIME lastWrite_{};
  size_t position_ = 0;
  RegValue value_;
  std::string upperName_;
  std::unique_ptr<RegKey> keys_;
};

// Applies a change to the tree in place and writes the file; when the file cannot be written the change is
// undone. fn changes nothing when it fails; when it records no change (the tree is as it was) nothing is
// written.
LONG Mutate(Store& s, const std::function<LONG(RegTree&, Change&, Undo&)>& fn) {
  // Other processes share a file on disk; a memory-served one is this process's alone.
  const bool onDisk = !winplat::IsMemoryFile(s.file);
  const auto cannotWrite = [&s](DWORD why) {
    s.writeError = why;
    return ERROR_CANTWRITE;
  };
  if (onDisk && !MakeParentFolders(s.file)) return cannotWrite(ErrnoToWin32(errno));
  std::optional<FileLock> lock;
  if (onDisk && !lock.emplace(s.file).ok()) return cannotWrite(ErrnoToWin32(errno));
  Sync(s);
  if (s.unreadable) return cannotWrite(s.readError);
  Change change;
  Undo undo;
  ++s.keyEpoch;
  LONG r = fn(s.tree, change, undo);
  if (r != ERROR_SUCCESS || !undo.Changed()) return r;
  if (!Save(s)) {
    undo.Apply();
    return ERROR_CANTWRITE;
  }
  s.writeError = ERROR_SUCCESS;
  s.stamp = StampOf(s.file);
  Fire(s, change);
  return ERROR_SUCCESS;
}

REGSAM Normalize(REGSAM sam) {
  if (sam & (GENERIC_ALL | MAXIMUM_ALLOWED)) sam |= KEY_ALL_ACCESS;
  if (sam & GENERIC_READ) sam |= KEY_READ;
  if (sam & GENERIC_WRITE) sam |= KEY_WRITE;
  if (sam & GENERIC_EXECUTE) sam |= KEY_EXECUTE;
  return sam;
}

// Splits a sub-key path; false for a name part longer than 255 characters.
bool SplitPath(const char* sub, Path& out) {
  out.clear();
  if (!sub) return true;
  std::string s = sub;
  size_t i = 0;
  while (i <= s.size()) {
    size_t j = s.find('\\', i);
    if (j == std::string::npos) j = s.size();
    if (j > i) {
      if (j - i > 255) return false;
      out.push_back(s.substr(i, j - i));
    }
    i = j + 1;
  }
  return true;
}

// The REGEDIT4 text holds one key or value per line: a name with a line end in it cannot be written back.
bool HasLineEnd(const std::string& name) { return name.find_first_of("\r\n") != std::string::npos; }

HKEY NewHandle(Store& s, const KeyRef& ref) {
  auto k = std::make_shared<KeyObject>();
  k->ref = ref;
  k->generation = s.generation;
  return reinterpret_cast<HKEY>(AddHandle(k));
}

// Copies a name into a character buffer: ERROR_MORE_DATA when it does not fit.
LONG CopyName(const std::string& name, LPSTR buffer, LPDWORD cch) {
  if (!buffer || !cch) return ERROR_INVALID_PARAMETER;
  if (name.size() + 1 > *cch) return ERROR_MORE_DATA;
  std::memcpy(buffer, name.c_str(), name.size() + 1);
  *cch = static_cast<DWORD>(name.size());
  return ERROR_SUCCESS;
}

// Copies value data: NULL data gives the size; a short buffer ERROR_MORE_DATA with the size, nothing written.
LONG CopyData(const std::vector<BYTE>& data, LPBYTE buffer, LPDWORD cb) {
  const DWORD size = static_cast<DWORD>(data.size());
  if (!cb) return buffer ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
  if (!buffer) {
    *cb = size;
    return ERROR_SUCCESS;
  }
  if (*cb < size) {
    *cb = size;
    return ERROR_MORE_DATA;
  }
  if (size) std::memcpy(buffer, data.data(), size);
  *cb = size;
  return ERROR_SUCCESS;
}

bool IsLocalMachine(LPCSTR machine) {
  if (!machine || !*machine) return true;
  std::string m = machine;
  while (!m.empty() && (m[0] == '\\' || m[0] == '/')) m.erase(0, 1);
  if (m.empty() || m == "." || winplat::EqualsNoCaseCp1252(m, "localhost") || m == "127.0.0.1") return true;
  char name[64];
  DWORD size = sizeof name;
  return GetComputerName(name, &size) && winplat::EqualsNoCaseCp1252(m, name);
}

// Walks from a key down the parts; the path of the key found (stored case) or false.
bool Walk(RegTree& tree, const KeyRef& base, const Path& parts, Path& found) {
  RegKey* key = FindKey(tree, base.root, base.path);
  if (!key) return false;
  found = base.path;
  for (const std::string& part : parts) {
    key = key->FindSubkey(part);
    if (!key) return false;
    found.push_back(key->name);
  }
  return true;
}

// The store, locked and following its file, and the key a handle stands for. status is ERROR_SUCCESS,
// ERROR_INVALID_HANDLE, ERROR_KEY_DELETED, or ERROR_ACCESS_DENIED when the handle lacks the access asked for.
class OpenedKey {
 public:
  explicit OpenedKey(HKEY key, REGSAM need = 0) : s(TheStore()), lock_(s.mutex), ref(Bind(key)) {
    if (status == ERROR_SUCCESS && need && !(ref.access & need)) status = ERROR_ACCESS_DENIED;
  }
  // The key itself (status ERROR_SUCCESS only).
  RegKey* Key() const { return key_; }

  Store& s;

 private:
  std::lock_guard<std::mutex> lock_;
  KeyRef rootRef_;
  std::shared_ptr<KeyObject> handle_;
  RegKey* key_ = nullptr;

  // A handle's key is looked up again only when keys may have gone since it was last found.
  const KeyRef& Bind(HKEY key) {
    Sync(s);
    const int root = RootIndex(key);
    if (root >= 0) {
      rootRef_ = KeyRef{root, {}, KEY_ALL_ACCESS};
      key_ = &s.tree.roots[root];
      return rootRef_;
    }
    handle_ = FindHandleAs<KeyObject>(reinterpret_cast<HANDLE>(key));
    if (!handle_ || handle_->generation != s.generation) {
      status = ERROR_INVALID_HANDLE;
      return rootRef_;
    }
    if (handle_->keyEpoch != s.keyEpoch) {
      handle_->key = FindKey(s.tree, handle_->ref.root, handle_->ref.path);
      handle_->keyEpoch = s.keyEpoch;
    }
    key_ = handle_->key;
    if (!key_) status = ERROR_KEY_DELETED;
    return handle_->ref;
  }

 public:
  LONG status = ERROR_SUCCESS;
  const KeyRef& ref;
};

// Mutate on the key of ref (ERROR_KEY_DELETED when it went meanwhile); when fn succeeds and changed the key,
// the key counts as written now and the watchers hear of `kind`.
LONG ChangeKey(Store& s, const KeyRef& ref, DWORD kind, const std::function<LONG(RegKey&, Undo&)>& fn) {
  return Mutate(s, [&](RegTree& tree, Change& change, Undo& undo) -> LONG {
    RegKey* key = FindKey(tree, ref.root, ref.path);
    if (!key) return ERROR_KEY_DELETED;
    undo.Touch(*key);
    if (LONG r = fn(*key, undo)) return r;
    if (!undo.Changed()) return ERROR_SUCCESS;
    key->lastWrite = Now();
    change = Change{ref.root, Upper(ref.path), kind};
    return ERROR_SUCCESS;
  });
}

}  // namespace

LONG RegOpenKeyEx(HKEY hKey, LPCSTR lpSubKey, DWORD, REGSAM samDesired, PHKEY phkResult) {
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  *phkResult = nullptr;
  OpenedKey k(hKey);
  if (k.status) return k.status;
  Path parts;
  if (!SplitPath(lpSubKey, parts)) return ERROR_INVALID_PARAMETER;
  Path found;
  if (!Walk(k.s.tree, k.ref, parts, found)) return ERROR_FILE_NOT_FOUND;
  *phkResult = NewHandle(k.s, KeyRef{k.ref.root, found, Normalize(samDesired)});
  return ERROR_SUCCESS;
}

LONG RegOpenKey(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult) {
  return RegOpenKeyEx(hKey, lpSubKey, 0, MAXIMUM_ALLOWED, phkResult);
}

LONG RegCreateKeyEx(HKEY hKey, LPCSTR lpSubKey, DWORD, LPSTR lpClass, DWORD dwOptions, REGSAM samDesired,
                    const LPSECURITY_ATTRIBUTES, PHKEY phkResult, LPDWORD lpdwDisposition) {
  if (!phkResult || !lpSubKey) return ERROR_INVALID_PARAMETER;
  *phkResult = nullptr;
  OpenedKey k(hKey);
  if (k.status) return k.status;
  Store& s = k.s;
  const KeyRef& ref = k.ref;
  Path parts;
  if (!SplitPath(lpSubKey, parts)) return ERROR_INVALID_PARAMETER;
  if (std::any_of(parts.begin(), parts.end(), HasLineEnd)) return ERROR_INVALID_PARAMETER;
  // A deeper key could not be read back from the file.
  if (ref.path.size() + parts.size() > kMaxKeyDepth) return ERROR_INVALID_PARAMETER;
  Path found;
  if (Walk(s.tree, ref, parts, found)) {
    if (lpdwDisposition) *lpdwDisposition = REG_OPENED_EXISTING_KEY;
    *phkResult = NewHandle(s, KeyRef{ref.root, found, Normalize(samDesired)});
    return ERROR_SUCCESS;
  }
  if (!(ref.access & KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
  const bool makeVolatile = dwOptions & REG_OPTION_VOLATILE;
  const std::string className = lpClass ? lpClass : "";
  LONG r = Mutate(s, [&](RegTree& tree, Change& change, Undo& undo) -> LONG {
    RegKey* key = FindKey(tree, ref.root, ref.path);
    if (!key) return ERROR_KEY_DELETED;
    Path path = ref.path;
    size_t i = 0;
    for (; i < parts.size(); ++i) {
      RegKey* sub = key->FindSubkey(parts[i]);
      if (!sub) break;
      path.push_back(sub->name);
      key = sub;
    }
    if (i < parts.size()) {
      if (key->isVolatile && !makeVolatile) return ERROR_CHILD_MUST_BE_VOLATILE;
      change = Change{ref.root, Upper(path), REG_NOTIFY_CHANGE_NAME};
      // The missing levels are built apart and hung into the tree at once.
      const FILETIME now = Now();
      std::unique_ptr<RegKey> top;
      RegKey* last = nullptr;
      for (; i < parts.size(); ++i) {
        auto created = std::make_unique<RegKey>();
        created->name = parts[i];
        created->isVolatile = makeVolatile;
        created->lastWrite = now;
        if (i + 1 == parts.size()) created->className = className;
        RegKey* level = created.get();
        if (last) {
          last->AddSubkey(std::move(created));
        } else {
          top = std::move(created);
        }
        last = level;
        path.push_back(parts[i]);
      }
      undo.Touch(*key);
      undo.KeyAdded(winplat::ToUpperCp1252(top->name));
      key->AddSubkey(std::move(top));
      key->lastWrite = now;
    }
    found = path;
    return ERROR_SUCCESS;
  });
  if (r != ERROR_SUCCESS) return r;
  if (lpdwDisposition) *lpdwDisposition = REG_CREATED_NEW_KEY;
  *phkResult = NewHandle(s, KeyRef{ref.root, found, Normalize(samDesired)});
  return ERROR_SUCCESS;
}

LONG RegCreateKey(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult) {
  return RegCreateKeyEx(hKey, lpSubKey ? lpSubKey : "", 0, nullptr, REG_OPTION_NON_VOLATILE, MAXIMUM_ALLOWED,
                        nullptr, phkResult, nullptr);
}

LONG RegCloseKey(HKEY hKey) {
  if (RootIndex(hKey) >= 0) return ERROR_SUCCESS;
  if (!FindHandleAs<KeyObject>(reinterpret_cast<HANDLE>(hKey))) return ERROR_INVALID_HANDLE;
  RemoveHandle(reinterpret_cast<HANDLE>(hKey));
  return ERROR_SUCCESS;
}

LONG RegQueryValueEx(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                     LPDWORD lpcbData) {
  if (lpReserved || (lpData && !lpcbData)) return ERROR_INVALID_PARAMETER;
  OpenedKey k(hKey, KEY_QUERY_VALUE);
  if (k.status) return k.status;
  RegValue* v = k.Key()->FindValue(lpValueName ? lpValueName : "");
  if (!v) return ERROR_FILE_NOT_FOUND;
  if (lpType) *lpType = v->type;
  return CopyData(v->data, lpData, lpcbData);
}

LONG RegSetValueEx(HKEY hKey, LPCSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData) {
  if (!lpData && cbData) return ERROR_NOACCESS;
  OpenedKey k(hKey, KEY_SET_VALUE);
  if (k.status) return k.status;
  const std::string name = lpValueName ? lpValueName : "";
  if (HasLineEnd(name)) return ERROR_INVALID_PARAMETER;
  // Writing what a value already holds is no change: the file, the key's time and the watchers stay.
  const auto holds = [&](const RegValue& v) {
    return v.type == dwType && v.data.size() == cbData &&
           (cbData == 0 || std::memcmp(v.data.data(), lpData, cbData) == 0);
  };
  if (const RegValue* v = k.Key()->FindValue(name); v && holds(*v)) return ERROR_SUCCESS;
  std::vector<BYTE> data(lpData, lpData + cbData);
  return ChangeKey(k.s, k.ref, REG_NOTIFY_CHANGE_LAST_SET, [&](RegKey& key, Undo& undo) -> LONG {
    const size_t pos = key.ValuePosition(name);
    if (pos != RegKey::npos) {
      RegValue& v = key.ValueAt(pos);
      if (holds(v)) return ERROR_SUCCESS;
      undo.ValueSet(pos, v.type, std::move(v.data));
      v.type = dwType;
      v.data = std::move(data);
    } else {
      key.AddValue(RegValue{name, dwType, std::move(data)});
      undo.ValueAdded();
    }
    return ERROR_SUCCESS;
  });
}

LONG RegDeleteValue(HKEY hKey, LPCSTR lpValueName) {
  OpenedKey k(hKey, KEY_SET_VALUE);
  if (k.status) return k.status;
  const std::string name = lpValueName ? lpValueName : "";
  if (!k.Key()->FindValue(name)) return ERROR_FILE_NOT_FOUND;
  return ChangeKey(k.s, k.ref, REG_NOTIFY_CHANGE_LAST_SET, [&](RegKey& key, Undo& undo) -> LONG {
    const size_t pos = key.ValuePosition(name);
    if (pos == RegKey::npos) return ERROR_FILE_NOT_FOUND;
    undo.ValueDeleted(pos, key.TakeValue(pos));
    return ERROR_SUCCESS;
  });
}

namespace {

// Deletes the key at base + parts; with `tree` its sub-keys go too, else a key with sub-keys is refused.
LONG DeleteKeyAt(HKEY hKey, LPCSTR lpSubKey, bool wholeTree) {
  OpenedKey k(hKey);
  if (k.status) return k.status;
  const KeyRef& ref = k.ref;
  Path parts;
  if (!SplitPath(lpSubKey, parts)) return ERROR_INVALID_PARAMETER;
  Path target;
  if (!Walk(k.s.tree, ref, parts, target)) return ERROR_FILE_NOT_FOUND;
  if (target.empty()) return ERROR_ACCESS_DENIED;  // a predefined root
  return Mutate(k.s, [&](RegTree& tree, Change& change, Undo& undo) -> LONG {
    Path parentPath(target.begin(), target.end() - 1);
    RegKey* parent = FindKey(tree, ref.root, parentPath);
    RegKey* key = parent ? parent->FindSubkey(target.back()) : nullptr;
    if (!key) return ERROR_FILE_NOT_FOUND;
    if (!wholeTree && !key->Subkeys().empty()) return ERROR_ACCESS_DENIED;
    undo.Touch(*parent);
    undo.KeyDeleted(parent->DetachSubkey(winplat::ToUpperCp1252(target.back())));
    parent->lastWrite = Now();
    change = Change{ref.root, Upper(parentPath), REG_NOTIFY_CHANGE_NAME};
    return ERROR_SUCCESS;
  });
}

}  // namespace

LONG RegDeleteKey(HKEY hKey, LPCSTR lpSubKey) {
  if (!lpSubKey) return ERROR_INVALID_PARAMETER;
  return DeleteKeyAt(hKey, lpSubKey, false);
}

LONG RegDeleteTree(HKEY hKey, LPCSTR lpSubKey) {
  if (lpSubKey) return DeleteKeyAt(hKey, lpSubKey, true);
  OpenedKey k(hKey);
  if (k.status) return k.status;
  return ChangeKey(k.s, k.ref, REG_NOTIFY_CHANGE_NAME | REG_NOTIFY_CHANGE_LAST_SET,
                   [](RegKey& key, Undo& undo) -> LONG {
                     if (key.Subkeys().empty() && key.Values().empty()) return ERROR_SUCCESS;
                     auto contents = std::make_unique<RegKey>();
                     key.SwapContents(*contents);
                     undo.Cleared(std::move(contents));
                     return ERROR_SUCCESS;
                   });
}

LONG RegEnumKeyEx(HKEY hKey, DWORD dwIndex, LPSTR lpName, LPDWORD lpcchName, LPDWORD lpReserved, LPSTR lpClass,
                  LPDWORD lpcchClass, LPFILETIME lpftLastWriteTime) {
  if (lpReserved || !lpName || !lpcchName) return ERROR_INVALID_PARAMETER;
  OpenedKey k(hKey, KEY_ENUMERATE_SUB_KEYS);
  if (k.status) return k.status;
  const RegKey* found = k.Key()->SubkeyAt(dwIndex);
  if (!found) return ERROR_NO_MORE_ITEMS;
  const RegKey& sub = *found;
  if (lpClass && lpcchClass && sub.className.size() + 1 > *lpcchClass) return ERROR_MORE_DATA;
  if (LONG r = CopyName(sub.name, lpName, lpcchName)) return r;
  if (lpClass && lpcchClass) CopyName(sub.className, lpClass, lpcchClass);
  if (lpftLastWriteTime) *lpftLastWriteTime = sub.lastWrite;
  return ERROR_SUCCESS;
}

LONG RegEnumValue(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, LPDWORD lpcchValueName, LPDWORD lpReserved,
                  LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
  if (lpReserved || !lpValueName || !lpcchValueName || (lpData && !lpcbData)) return ERROR_INVALID_PARAMETER;
  OpenedKey k(hKey, KEY_QUERY_VALUE);
  if (k.status) return k.status;
  const RegKey* key = k.Key();
  if (dwIndex >= key->Values().size()) return ERROR_NO_MORE_ITEMS;
  const RegValue& v = key->Values()[dwIndex];
  if (LONG r = CopyName(v.name, lpValueName, lpcchValueName)) return r;
  if (lpType) *lpType = v.type;
  return CopyData(v.data, lpData, lpcbData);
}

LONG RegQueryInfoKey(HKEY hKey, LPSTR lpClass, LPDWORD lpcchClass, LPDWORD lpReserved, LPDWORD lpcSubKeys,
                     LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen, LPDWORD lpcValues,
                     LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen, LPDWORD lpcbSecurityDescriptor,
                     LPFILETIME lpftLastWriteTime) {
  if (lpReserved || (lpClass && !lpcchClass)) return ERROR_INVALID_PARAMETER;
  OpenedKey k(hKey, KEY_QUERY_VALUE);
  if (k.status) return k.status;
  const RegKey* key = k.Key();
  if (lpClass) {
    if (key->className.size() + 1 > *lpcchClass) {
      *lpcchClass = static_cast<DWORD>(key->className.size());
      return ERROR_MORE_DATA;
    }
    std::memcpy(lpClass, key->className.c_str(), key->className.size() + 1);
    *lpcchClass = static_cast<DWORD>(key->className.size());
  } else if (lpcchClass) {
    *lpcchClass = static_cast<DWORD>(key->className.size());
  }
  size_t maxSub = 0, maxClass = 0, maxName = 0, maxData = 0;
  for (const auto& [upper, sub] : key->Subkeys()) {
    maxSub = std::max(maxSub, sub->name.size());
    maxClass = std::max(maxClass, sub->className.size());
  }
  for (const RegValue& v : key->Values()) {
    maxName = std::max(maxName, v.name.size());
    maxData = std::max(maxData, v.data.size());
  }
  if (lpcSubKeys) *lpcSubKeys = static_cast<DWORD>(key->Subkeys().size());
  if (lpcbMaxSubKeyLen) *lpcbMaxSubKeyLen = static_cast<DWORD>(maxSub);
  if (lpcbMaxClassLen) *lpcbMaxClassLen = static_cast<DWORD>(maxClass);
  if (lpcValues) *lpcValues = static_cast<DWORD>(key->Values().size());
  if (lpcbMaxValueNameLen) *lpcbMaxValueNameLen = static_cast<DWORD>(maxName);
  if (lpcbMaxValueLen) *lpcbMaxValueLen = static_cast<DWORD>(maxData);
  if (lpcbSecurityDescriptor) *lpcbSecurityDescriptor = SECURITY_DESCRIPTOR_MIN_LENGTH;
  if (lpftLastWriteTime) *lpftLastWriteTime = key->lastWrite;
  return ERROR_SUCCESS;
}

LONG RegFlushKey(HKEY hKey) { return OpenedKey(hKey).status; }

LONG RegConnectRegistry(LPCSTR lpMachineName, HKEY hKey, PHKEY phkResult) {
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  *phkResult = nullptr;
  if (RootIndex(hKey) < 0) return ERROR_INVALID_HANDLE;
  if (!IsLocalMachine(lpMachineName)) return ERROR_BAD_NETPATH;
  *phkResult = hKey;
  return ERROR_SUCCESS;
}

namespace {

LONG CheckKey(HKEY hKey) { return OpenedKey(hKey).status; }

// Loading, saving and replacing hives needs a privilege that no caller holds here.
LONG NeedsPrivilege(HKEY hKey, bool argumentsGiven) {
  if (!argumentsGiven) return ERROR_INVALID_PARAMETER;
  if (LONG r = CheckKey(hKey)) return r;
  return ERROR_PRIVILEGE_NOT_HELD;
}

}  // namespace

LONG RegLoadKey(HKEY hKey, LPCSTR lpSubKey, LPCSTR lpFile) { return NeedsPrivilege(hKey, lpSubKey && lpFile); }

LONG RegUnLoadKey(HKEY hKey, LPCSTR lpSubKey) { return NeedsPrivilege(hKey, lpSubKey); }

LONG RegSaveKey(HKEY hKey, LPCSTR lpFile, const LPSECURITY_ATTRIBUTES) { return NeedsPrivilege(hKey, lpFile); }

LONG RegRestoreKey(HKEY hKey, LPCSTR lpFile, DWORD) { return NeedsPrivilege(hKey, lpFile); }

LONG RegReplaceKey(HKEY hKey, LPCSTR, LPCSTR lpNewFile, LPCSTR lpOldFile) {
  return NeedsPrivilege(hKey, lpNewFile && lpOldFile);
}

LONG RegNotifyChangeKeyValue(HKEY hKey, BOOL bWatchSubtree, DWORD dwNotifyFilter, HANDLE hEvent, BOOL fAsynchronous) {
  std::shared_ptr<EventObject> event;
  if (fAsynchronous) {
    event = FindHandleAs<EventObject>(hEvent);
    if (!event) return hEvent ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER;
  } else {
    event = std::make_shared<EventObject>();
  }
  {
    OpenedKey k(hKey, KEY_NOTIFY);
    if (k.status) return k.status;
    k.s.watches.push_back(Watch{event, k.ref.root, Upper(k.ref.path), bWatchSubtree != FALSE, dwNotifyFilter});
  }
  if (!fAsynchronous) {
    std::unique_lock<std::mutex> lock(WaitMutex());
    WaitChanged().wait(lock, [&] { return event->signaled; });
  }
  return ERROR_SUCCESS;
}

LONG RegGetKeySecurity(HKEY hKey, SECURITY_INFORMATION, PSECURITY_DESCRIPTOR pSecurityDescriptor,
                       LPDWORD lpcbSecurityDescriptor) {
  if (!lpcbSecurityDescriptor) return ERROR_INVALID_PARAMETER;
  if (LONG r = CheckKey(hKey)) return r;
  if (!pSecurityDescriptor || *lpcbSecurityDescriptor < SECURITY_DESCRIPTOR_MIN_LENGTH) {
    *lpcbSecurityDescriptor = SECURITY_DESCRIPTOR_MIN_LENGTH;
    return ERROR_INSUFFICIENT_BUFFER;
  }
  // Self-relative, revision 1, a present but null DACL: everyone may do everything.
  BYTE sd[SECURITY_DESCRIPTOR_MIN_LENGTH] = {1, 0, 0x04, 0x80};
  std::memcpy(pSecurityDescriptor, sd, sizeof sd);
  *lpcbSecurityDescriptor = SECURITY_DESCRIPTOR_MIN_LENGTH;
  return ERROR_SUCCESS;
}

LONG RegSetKeySecurity(HKEY hKey, SECURITY_INFORMATION, PSECURITY_DESCRIPTOR pSecurityDescriptor) {
  if (!pSecurityDescriptor) return ERROR_INVALID_PARAMETER;
  return CheckKey(hKey);
}

namespace winplat {

std::string ExportRegistryBranch(HKEY root, const char* subKey) {
  OpenedKey k(root);
  Path parts;
  if (k.status != ERROR_SUCCESS || !SplitPath(subKey, parts)) return "REGEDIT4\n\n";
  Path path = k.ref.path;
  path.insert(path.end(), parts.begin(), parts.end());
  return WriteRegedit4(k.s.tree, k.ref.root, &path);
}

void ResetRegistryForTests(const char* hostFile) {
  Store& s = TheStore();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.hasOverride = hostFile != nullptr;
  s.overrideFile = hostFile ? hostFile : "";
  s.file.clear();
  s.loaded = false;
  s.tree = RegTree();
  std::string().swap(s.rawText);
  s.watches.clear();
  s.writeError = ERROR_SUCCESS;
  ++s.generation;
}

std::string RegistryWriteError() {
  DWORD error = ERROR_SUCCESS;
  bool unreadable = false;
  {
    Store& s = TheStore();
    std::lock_guard<std::mutex> lock(s.mutex);
    error = s.writeError;
    unreadable = s.unreadable && error == s.readError;
  }
  if (error == ERROR_SUCCESS) return std::string();
  if (unreadable) return winplat::ReadFailureReason(winplat::FileKind::kSettings, error);
  const std::string reason = winplat::SystemErrorText(error);
  return reason.empty() ? "Error " + std::to_string(error) : reason;
}

std::string RegistryReadError(DWORD languageId) {
  DWORD error = ERROR_SUCCESS;
  {
    Store& s = TheStore();
    std::lock_guard<std::mutex> lock(s.mutex);
    KeepLastError keep;
    Sync(s);
    if (s.unreadable) error = s.readError;
  }
  return error == ERROR_SUCCESS ? std::string()
                                : winplat::ReadFailureReason(winplat::FileKind::kSettings, error, languageId);
}

std::string RegistryFilePath() {
  Store& s = TheStore();
  std::lock_guard<std::mutex> lock(s.mutex);
  return DesiredFile(s);
}

}  // namespace winplat
