// The drop target of a grid: registers the grid's window for drag and drop and passes the drag events on to
// the grid.
#pragma once

#include "platform/mfc/AfxOle.h"

class CGridCtrl;

class CGridDropTarget : public COleDropTarget {
  DECLARE_DYNAMIC(CGridDropTarget)
 public:
  CGridDropTarget() = default;
  ~CGridDropTarget() override;

  // FALSE when registered already, while another registration is in progress, or when the window is not a
  // grid.
  BOOL Register(CWnd* pWnd) override;
  void Revoke() override;
  BOOL IsRegistered() const { return m_bRegistered; }
  CGridCtrl* GetGrid() const { return m_pGridCtrl; }

  DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
  DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
  void OnDragLeave(CWnd* pWnd) override;
  BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;
  DROPEFFECT OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point) override;

 protected:
  BOOL IsGrid(CWnd* pWnd) const;
  CGridCtrl* m_pGridCtrl = nullptr;
  BOOL m_bRegistered = FALSE;
};
