// The source of resources that fills the resource tables on first use.
#include <atomic>
#include <mutex>

#include "platform/win/winplat_resources.h"

namespace {

using Source = void (*)();

// Cleared only once the source has run, so that a thread finding it clear finds the tables filled.
std::atomic<Source> g_pending{nullptr};
// Held while a source runs.
std::mutex& RunMutex() {
  static auto* m = new std::mutex;
  return *m;
}
// Set on the thread running a source.
thread_local bool t_loading = false;

// Runs the pending source; the caller holds RunMutex.
void RunPending() {
  const Source load = g_pending.load(std::memory_order_acquire);
  if (!load) return;
  struct Done {
    ~Done() {
      t_loading = false;
      g_pending.store(nullptr, std::memory_order_release);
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
  g_pending.store(load, std::memory_order_release);
}

void LoadPendingResources() {
  if (t_loading || !g_pending.load(std::memory_order_acquire)) return;
  std::lock_guard<std::mutex> lock(RunMutex());
  RunPending();
}

}  // namespace winplat
