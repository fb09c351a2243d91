// The grid's drop target.
#include "grid/GridDropTarget.h"

#include "grid/GridCtrl.h"

IMPLEMENT_DYNAMIC(CGridDropTarget, COleDropTarget)

namespace {
// One registration at a time in the process.
BOOL g_bRegistering = FALSE;
}  // namespace

// Revokes the registration when the target is destroyed.
CGridDropTarget::~CGridDropTarget() { Revoke(); }

BOOL CGridDropTarget::Register(CWnd* pWnd) {
  // The process-wide flag is set only for the duration of the base Register call, so any Register
  // that reaches this check meanwhile returns FALSE. Only a window that is a grid is accepted.
  if (m_bRegistered || g_bRegistering) return FALSE;
  if (!pWnd || !pWnd->IsKindOf(RUNTIME_CLASS(CGridCtrl))) return FALSE;
  g_bRegistering = TRUE;
  m_pGridCtrl = static_cast<CGridCtrl*>(pWnd);
  m_bRegistered = COleDropTarget::Register(pWnd);
  g_bRegistering = FALSE;
  return m_bRegistered;
}

void CGridDropTarget::Revoke() {
  m_bRegistered = FALSE;
  COleDropTarget::Revoke();
}

BOOL CGridDropTarget::IsGrid(CWnd* pWnd) const {
  // Matches by window handle, and a null handle never matches, so drag events for any other window
  // are refused.
  return m_pGridCtrl && pWnd && pWnd->GetSafeHwnd() && pWnd->GetSafeHwnd() == m_pGridCtrl->GetSafeHwnd();
}

DROPEFFECT CGridDropTarget::OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
  return IsGrid(pWnd) ? m_pGridCtrl->OnDragEnter(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

DROPEFFECT CGridDropTarget::OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
  return IsGrid(pWnd) ? m_pGridCtrl->OnDragOver(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

void CGridDropTarget::OnDragLeave(CWnd* pWnd) {
  if (IsGrid(pWnd)) m_pGridCtrl->OnDragLeave();
}

BOOL CGridDropTarget::OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) {
  return IsGrid(pWnd) ? m_pGridCtrl->OnDrop(pDataObject, dropEffect, point) : FALSE;
}

DROPEFFECT CGridDropTarget::OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint) {
  if (!IsGrid(pWnd)) return DROPEFFECT_NONE;
  // While scrolling during a drag, holding Ctrl offers a copy and otherwise a move.
  return (dwKeyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}
