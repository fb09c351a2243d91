// What the two graph wrappers share: attached to a graph window of the layer (Create, or DDX_Control /
// SubclassDlgItem on a dialog's control) a wrapper operates on the window's model and its client size; never
// attached it keeps a standalone model with a client size of its own (400 x 300). Once the window it was
// attached to is destroyed every operation throws plotvane::Error (WindowGone); a window of another class
// throws InvalidArgument.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/mfc/AfxWin.h"
#include "platform/plotvane/Model2D.h"
#include "platform/plotvane/Model3D.h"
#include "platform/plotvane/PlotWindow.h"
#include "platform/plotvane/Plotvane.h"

namespace plotvane {

// The host path of a Windows path the graph saves to; Error (FileError) when there is none.
std::string SavePath(LPCTSTR winPath, const char* operation);

template <class M>
class GraphWnd : public CWnd {
  static constexpr bool kIs2D = std::is_same_v<M, Model2D>;

 public:
  GraphWnd() : standalone_(std::make_unique<M>()) {}

  using CWnd::Create;
  // Creates the graph window (the window classes are registered on the way).
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    RegisterWindowClasses();
    return CWnd::Create(kIs2D ? kClassName2D : kClassName3D, "", style, rect, parent, id);
  }

  // The model operated on: the window's while attached, else the standalone one.
  M& Model() { return const_cast<M&>(std::as_const(*this).Model()); }
  const M& Model() const {
    const std::string kind = kIs2D ? "2D" : "3D";
    if (gone_ || (m_hWnd && !::IsWindow(m_hWnd)))
      throw Error(ErrorCode::WindowGone, "the " + kind + " graph's window is destroyed");
    if (!m_hWnd) return *standalone_;
    M* model;
    if constexpr (kIs2D) {
      model = ModelOf2D(m_hWnd);
    } else {
      model = ModelOf3D(m_hWnd);
    }
    if (!model) throw Error(ErrorCode::InvalidArgument, "the window is not a " + kind + " graph");
    return *model;
  }

  void SetClientSize(int w, int h) {
    width_ = w;
    height_ = h;
  }
  void GetClientSize(int& w, int& h) const {
    if (m_hWnd && ::IsWindow(m_hWnd)) {
      RECT r{};
      ::GetClientRect(m_hWnd, &r);
      w = r.right - r.left;
      h = r.bottom - r.top;
      return;
    }
    w = width_;
    h = height_;
  }

 protected:
  void PostNcDestroy() override { gone_ = true; }
  // The window repaints.
  void Changed() {
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
  }

 private:
  std::unique_ptr<M> standalone_;
  int width_ = 400, height_ = 300;
  bool gone_ = false;  // the window it was attached to is destroyed
};

}  // namespace plotvane
