// The source of resources that fills the resource tables on first use.
#include <dlfcn.h>

#include <atomic>
#include <mutex>

#include "platform/win/winplat_resources.h"

namespace {

using Source = void (*)();

// Cleared only once the source has run, so that a thread finding it clear finds the tables filled.
std::atomic<Source> g_pending{nullptr};
// The image holding the pending source, kept loaded until the source has run: a library that set it may be
// unloaded before any table is used.
void* g_sourceImage = nullptr;
// Held while a source is set or runs.
std::mutex& RunMutex() {
  static auto* m = new std::mutex;
  return *m;
}
// Set on the thread running a source.
thread_local bool t_loading = false;

void* HoldImageOf(Source load) {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(load), &info) || !info.dli_fname) return nullptr;
  return dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
}

// Runs the pending source; the caller holds RunMutex.
void RunPending() {
  const Source load = g_pending.load(std::memory_order_acquire);
  if (!load) return;
  struct Done {
    ~Done() {
      t_loading = false;
      g_pending.store(nullptr, std::memory_order_release);
      if (g_sourceImage) dlclose(g_sourceImage);
      g_sourceImage = nullptr;
    }
  } done;
  t_loading = true;
  load();
}

}  // namespace

namespace winplat {

void SetPendingResources(void (*load)()) {
  std::lock_guard<std::mutex> lock(RunMutex());
  if (g_pending.load(std::memory_order_acquire) == load) return;
  RunPending();
  if (load) g_sourceImage = HoldImageOf(load);
  g_pending.store(load, std::memory_order_release);
}

void LoadPendingResources() {
  if (t_loading || !g_pending.load(std::memory_order_acquire)) return;
  std::lock_guard<std::mutex> lock(RunMutex());
  RunPending();
}

}  // namespace winplat
