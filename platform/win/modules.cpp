// Modules over the dynamic loader: the running program, the image holding this layer, libraries by name.
#include <dlfcn.h>
#include <link.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/win/codepage.h"
#include "platform/win/detail/handletable.h"
#include "platform/win/libloaderapi.h"
#include "platform/win/pathmap.h"
#include "platform/win/winplat_modules.h"

using namespace winplat::detail;

namespace {

enum class Kind { Main, Self, Library, Builtin };

class ModuleObject : public KernelObject {
 public:
  ~ModuleObject() override {
    if (kind == Kind::Library && dl) dlclose(dl);
  }
  bool ClosableByCloseHandle() const override { return false; }
  Kind kind = Kind::Library;
  void* dl = nullptr;
  std::string hostPath;  // the image file
  std::string name;      // file name as asked for ("Foo.dll"), code page 1252
  int refs = 1;          // guarded by the registry mutex
};

struct Registry {
  std::recursive_mutex mutex;  // a library's start-up code may load libraries itself
  HMODULE main = nullptr;
  HMODULE self = nullptr;
  std::vector<HMODULE> libraries;
  std::set<std::string> selfNames;  // upper case
  std::map<std::string, BOOL (*)()> builtins;  // upper-case file name -> attach
  std::set<std::string> missingForTests;        // upper-case file names
  bool hasMainOverride = false;
  std::string mainOverride;
};

Registry& Reg() {
  static Registry* r = new Registry;
  return *r;
}

thread_local std::string t_loaderMessage;

std::string RealPath(const std::string& path) {
  char buf[PATH_MAX];
  return realpath(path.c_str(), buf) ? std::string(buf) : path;
}

std::string ExePath() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  buf[n] = '\0';
  return buf;
}

// The file name part of a Windows name, with ".dll" added when it has no extension.
std::string ModuleFileName(const std::string& name) {
  size_t cut = name.find_last_of("\\/");
  std::string file = cut == std::string::npos ? name : name.substr(cut + 1);
  if (file.find('.') == std::string::npos) file += ".dll";
  return file;
}

std::shared_ptr<ModuleObject> ModuleOf(HMODULE h) { return FindHandleAs<ModuleObject>(reinterpret_cast<HANDLE>(h)); }

// The handles of the program and of the image holding this layer (created at first use; lock held).
HMODULE MainLocked(Registry& r) {
  if (!r.main) {
    auto m = std::make_shared<ModuleObject>();
    m->kind = Kind::Main;
    m->dl = dlopen(nullptr, RTLD_NOW);
    m->hostPath = ExePath();
    r.main = reinterpret_cast<HMODULE>(AddHandle(m));
  }
  return r.main;
}

HMODULE SelfLocked(Registry& r) {
  if (!r.self) {
    Dl_info info{};
    std::string file;
    if (dladdr(reinterpret_cast<void*>(&winplat::GetSelfModuleHandle), &info) && info.dli_fname)
      file = info.dli_fname;
    std::string exe = ExePath();
    if (file.empty() || RealPath(file) == RealPath(exe)) {
      r.self = MainLocked(r);  // linked into the program itself
    } else {
      auto m = std::make_shared<ModuleObject>();
      m->kind = Kind::Self;
      m->dl = dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
      m->hostPath = RealPath(file);
      r.self = reinterpret_cast<HMODULE>(AddHandle(m));
      if (m->dl) dlclose(m->dl);  // the image stays loaded as long as this code runs
    }
  }
  return r.self;
}

// The name without a final extension ext (".exe"), ignoring case, when a name remains.
std::string WithoutExtension(std::string name, const char* ext) {
  const size_t n = std::strlen(ext);
  if (name.size() > n && winplat::EqualsNoCaseCp1252(name.substr(name.size() - n), ext)) name.resize(name.size() - n);
  return name;
}

bool IsSelfName(Registry& r, const std::string& name) {
  return r.selfNames.count(winplat::ToUpperCp1252(ModuleFileName(name))) > 0;
}

// The program's own file name, with or without ".exe".
bool IsMainName(Registry& r, const std::string& name) {
  auto fileOf = [](const std::string& path) {
    size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
  };
  std::string exe = r.hasMainOverride ? r.mainOverride : winplat::ToWindowsPath(ExePath());
  return winplat::EqualsNoCaseCp1252(WithoutExtension(fileOf(name), ".exe"), WithoutExtension(fileOf(exe), ".exe"));
}

// The handle of the image holding this layer or of the program when name names one of them, else null.
HMODULE OwnModuleNamed(Registry& r, const std::string& name) {
  if (IsSelfName(r, name)) return SelfLocked(r);
  if (IsMainName(r, name)) return MainLocked(r);
  return nullptr;
}

std::string FolderOfHost(const std::string& host) { return host.substr(0, host.find_last_of('/')); }

void* TryOpen(const std::string& host, std::string& opened) {
  // Only a regular file (or a link to one): dlopen of a FIFO would block.
  struct stat st;
  if (host.empty() || stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
  void* dl = dlopen(host.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (dl) {
    opened = RealPath(host);
  } else if (const char* e = dlerror()) {
    t_loaderMessage = e;
  }
  return dl;
}

// The handle of a built-in library (attached on its first load), null when name is none or attaching fails.
HMODULE LoadBuiltinLocked(Registry& r, const std::string& file, bool& isBuiltin) {
  const std::string key = winplat::ToUpperCp1252(file);
  auto entry = r.builtins.find(key);
  isBuiltin = entry != r.builtins.end();
  if (!isBuiltin) return nullptr;
  for (HMODULE h : r.libraries) {
    auto m = ModuleOf(h);
    if (m && m->kind == Kind::Builtin && winplat::EqualsNoCaseCp1252(m->name, file)) {
      ++m->refs;
      return h;
    }
  }
  if (!entry->second || !entry->second()) return nullptr;
  auto m = std::make_shared<ModuleObject>();
  m->kind = Kind::Builtin;
  m->name = file;
  HMODULE h = reinterpret_cast<HMODULE>(AddHandle(m));
  r.libraries.push_back(h);
  return h;
}

// "Foo.dll" -> "libFoo.so" in code page 1252.
std::string HostLibraryName(const std::string& file) { return "lib" + WithoutExtension(file, ".dll") + ".so"; }

}  // namespace

HMODULE LoadLibrary(LPCSTR lpLibFileName) {
  if (!lpLibFileName || !*lpLibFileName) return Fail(ERROR_INVALID_PARAMETER, static_cast<HMODULE>(nullptr));
  Registry& r = Reg();
  std::lock_guard<std::recursive_mutex> lock(r.mutex);
  std::string name = lpLibFileName;
  if (HMODULE own = OwnModuleNamed(r, name)) {
    SetLastError(ERROR_SUCCESS);
    return own;
  }
  t_loaderMessage = "not found: " + name;
  const std::string file = ModuleFileName(name);
  if (r.missingForTests.count(winplat::ToUpperCp1252(file))) return Fail(ERROR_MOD_NOT_FOUND, static_cast<HMODULE>(nullptr));
  bool isBuiltin = false;
  if (HMODULE builtin = LoadBuiltinLocked(r, file, isBuiltin)) {
    SetLastError(ERROR_SUCCESS);
    return builtin;
  }
  if (isBuiltin) return Fail(ERROR_DLL_INIT_FAILED, static_cast<HMODULE>(nullptr));
  const std::string soName = HostLibraryName(file);
  const bool hasFolder = name.find_first_of("\\/:") != std::string::npos;
  std::string opened;
  void* dl = nullptr;
  if (hasFolder) {
    std::string folderWin = name.substr(0, name.find_last_of("\\/") + 1);
    dl = TryOpen(winplat::ToHostPath(name.c_str()), opened);
    if (!dl) dl = TryOpen(winplat::ToHostPath((folderWin + soName).c_str()), opened);
  } else {
    std::vector<std::string> folders;
    {
      std::string exe = r.hasMainOverride ? winplat::ToHostPath(r.mainOverride.c_str()) : ExePath();
      if (!exe.empty()) folders.push_back(FolderOfHost(exe));
      auto self = ModuleOf(SelfLocked(r));
      if (self && !self->hostPath.empty()) folders.push_back(FolderOfHost(self->hostPath));
    }
    for (const std::string& folder : folders) {
      std::string win = winplat::ToWindowsPath(folder) + "\\" + soName;
      if ((dl = TryOpen(winplat::ToHostPath(win.c_str()), opened))) break;
    }
    if (!dl) {
      std::string hostSo = winplat::Cp1252ToUtf8(soName);
      dl = dlopen(hostSo.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (dl) {
        link_map* map = nullptr;
        if (dlinfo(dl, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name) opened = map->l_name;
      } else if (const char* e = dlerror()) {
        t_loaderMessage = e;
      }
    }
  }
  if (!dl) return Fail(ERROR_MOD_NOT_FOUND, static_cast<HMODULE>(nullptr));
  for (HMODULE h : r.libraries) {
    auto m = ModuleOf(h);
    if (m && m->dl == dl) {
      dlclose(dl);  // the entry keeps one reference of the loader
      ++m->refs;
      SetLastError(ERROR_SUCCESS);
      return h;
    }
  }
  auto m = std::make_shared<ModuleObject>();
  m->kind = Kind::Library;
  m->dl = dl;
  m->hostPath = opened;
  m->name = file;
  HMODULE h = reinterpret_cast<HMODULE>(AddHandle(m));
  r.libraries.push_back(h);
  SetLastError(ERROR_SUCCESS);
  return h;
}

BOOL FreeLibrary(HMODULE hLibModule) {
  Registry& r = Reg();
  std::lock_guard<std::recursive_mutex> lock(r.mutex);
  auto m = ModuleOf(hLibModule);
  if (!m) return Fail(ERROR_INVALID_HANDLE, FALSE);
  if ((m->kind == Kind::Library || m->kind == Kind::Builtin) && --m->refs == 0) {
    std::erase(r.libraries, hLibModule);
    RemoveHandle(reinterpret_cast<HANDLE>(hLibModule));
  }
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
  auto m = ModuleOf(hModule);
  if (!m) return Fail(ERROR_INVALID_HANDLE, static_cast<FARPROC>(nullptr));
  if (reinterpret_cast<uintptr_t>(lpProcName) < 0x10000) {
    t_loaderMessage = "ordinals are not supported";
    return Fail(ERROR_PROC_NOT_FOUND, static_cast<FARPROC>(nullptr));
  }
  dlerror();
  void* sym = m->dl ? dlsym(m->dl, lpProcName) : nullptr;
  if (!sym && (m->kind == Kind::Main || m->kind == Kind::Self)) sym = dlsym(RTLD_DEFAULT, lpProcName);
  if (!sym) {
    const char* e = dlerror();
    t_loaderMessage = e ? e : std::string("not found: ") + lpProcName;
    return Fail(ERROR_PROC_NOT_FOUND, static_cast<FARPROC>(nullptr));
  }
  SetLastError(ERROR_SUCCESS);
  FARPROC proc;
  static_assert(sizeof proc == sizeof sym);
  std::memcpy(&proc, &sym, sizeof proc);
  return proc;
}

HMODULE GetModuleHandle(LPCSTR lpModuleName) {
  Registry& r = Reg();
  std::lock_guard<std::recursive_mutex> lock(r.mutex);
  if (!lpModuleName) {
    SetLastError(ERROR_SUCCESS);
    return MainLocked(r);
  }
  std::string name = lpModuleName;
  if (HMODULE own = OwnModuleNamed(r, name)) {
    SetLastError(ERROR_SUCCESS);
    return own;
  }
  std::string file = ModuleFileName(name);
  for (HMODULE h : r.libraries) {
    auto m = ModuleOf(h);
    if (m && winplat::EqualsNoCaseCp1252(m->name, file)) {
      SetLastError(ERROR_SUCCESS);
      return h;
    }
  }
  return Fail(ERROR_MOD_NOT_FOUND, static_cast<HMODULE>(nullptr));
}

BOOL GetModuleHandleEx(DWORD dwFlags, LPCSTR lpModuleName, HMODULE* phModule) {
  if (!phModule) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  *phModule = nullptr;
  if (!(dwFlags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS)) {
    *phModule = GetModuleHandle(lpModuleName);
    return *phModule != nullptr;
  }
  Dl_info info{};
  if (!lpModuleName || !dladdr(lpModuleName, &info) || !info.dli_fname)
    return Fail(ERROR_MOD_NOT_FOUND, FALSE);
  std::string file = RealPath(info.dli_fname);
  Registry& r = Reg();
  std::lock_guard<std::recursive_mutex> lock(r.mutex);
  auto self = ModuleOf(SelfLocked(r));
  if (file == RealPath(ExePath()) || !info.dli_fname[0]) {
    *phModule = MainLocked(r);
  } else if (self && file == self->hostPath) {
    *phModule = SelfLocked(r);
  } else {
    for (HMODULE h : r.libraries) {
      auto m = ModuleOf(h);
      if (m && m->hostPath == file) *phModule = h;
    }
  }
  if (!*phModule) return Fail(ERROR_MOD_NOT_FOUND, FALSE);
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

DWORD GetModuleFileName(HMODULE hModule, LPSTR lpFilename, DWORD nSize) {
  std::string win;
  {
    Registry& r = Reg();
    std::lock_guard<std::recursive_mutex> lock(r.mutex);
    if (!hModule) hModule = MainLocked(r);
    auto m = ModuleOf(hModule);
    if (!m) return Fail(ERROR_MOD_NOT_FOUND, static_cast<DWORD>(0));
    if (m->kind == Kind::Main && r.hasMainOverride)
      win = r.mainOverride;
    else
      win = winplat::ToWindowsPath(m->hostPath);
  }
  if (!lpFilename || nSize == 0) return Fail(ERROR_INSUFFICIENT_BUFFER, static_cast<DWORD>(0));
  if (win.size() + 1 > nSize) {
    std::memcpy(lpFilename, win.data(), nSize - 1);
    lpFilename[nSize - 1] = '\0';
    return Fail(ERROR_INSUFFICIENT_BUFFER, nSize);
  }
  std::memcpy(lpFilename, win.c_str(), win.size() + 1);
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(win.size());
}

namespace winplat {

void RegisterSelfModule(const char* name) {
  if (!name || !*name) return;
  Registry& r = Reg();
  std::lock_guard<std::recursive_mutex> lock(r.mutex);
  r.selfNames.insert(ToUpperCp1252(ModuleFileName(name)));
}

HMODULE GetSelfModuleHandle() {
  Registry& r = Reg();
  std::lock_guard<std::recursive_mutex> lock(r.mutex);
  return SelfLocked(r);
}

void SetMainModulePathForTests(const char* winPath) {
  Registry& r = Reg();
  std::lock_guard<std::recursive_mutex> lock(r.mutex);
  r.hasMainOverride = winPath != nullptr;
  r.mainOverride = winPath ? winPath : "";
}

std::string GetLastLoaderMessage() { return t_loaderMessage; }

void RegisterBuiltinLibrary(const char* name, BOOL (*attach)()) {
  if (!name || !*name || !attach) return;
  Registry& r = Reg();
  std::lock_guard<std::recursive_mutex> lock(r.mutex);
  r.builtins[ToUpperCp1252(ModuleFileName(name))] = attach;
}

void SetLibraryMissingForTests(const char* name, bool missing) {
  if (!name || !*name) return;
  Registry& r = Reg();
  std::lock_guard<std::recursive_mutex> lock(r.mutex);
  const std::string key = ToUpperCp1252(ModuleFileName(name));
  if (missing)
    r.missingForTests.insert(key);
  else
    r.missingForTests.erase(key);
}

}  // namespace winplat
