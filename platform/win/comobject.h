// Reference counting and QueryInterface for an object that implements one COM-shaped interface.
#pragma once

#include <algorithm>
#include <initializer_list>

#include "platform/win/objbase.h"

namespace winplat {

template <class Interface>
class ComObject : public Interface {
 public:
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  virtual ~ComObject() = default;
  // IUnknown and the ids in `own` get this interface with a reference added; others E_NOINTERFACE.
  HRESULT Answer(REFIID riid, std::initializer_list<const IID*> own, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (riid != IID_IUnknown && std::none_of(own.begin(), own.end(), [&](const IID* i) { return *i == riid; }))
      return E_NOINTERFACE;
    *ppv = static_cast<Interface*>(this);
    AddRef();
    return S_OK;
  }

 private:
  ULONG refs_ = 1;  // the creator's
};

}  // namespace winplat
