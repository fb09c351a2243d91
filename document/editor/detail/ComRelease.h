// Releases an interface of the component object basics when the scope ends (the rich-edit control's files).
#pragma once

namespace rtfengine {

template <class T>
struct Releaser {
  T* p = nullptr;
  Releaser() = default;
  explicit Releaser(T* q) : p(q) {}
  Releaser(const Releaser&) = delete;
  Releaser& operator=(const Releaser&) = delete;
  ~Releaser() {
    if (p) p->Release();
  }
};

}  // namespace rtfengine
