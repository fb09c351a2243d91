/*
 * Point-chain interpolation and filling a combo box from a list of texts.
 */
#include "geometry/PointLists.h"

#include "platform/mfc/AfxCmn.h"

XYZChain::XYZChain() : pkt{kXYZTolerance, 0.0, 0.0, 0.0}, post{kXYZTolerance, 1.0, 1.0, 1.0} {}

XYZChain::XYZChain(const XYZ& p, const XYZ& q) : pkt(p), post(q) {}

XYZ XYZChain::PointAt(double percent) const {
  const double f = percent / 100;
  // The result gets kXYZTolerance rather than pkt's tolerance.
  return XYZ{kXYZTolerance, pkt.x + f * (post.x - pkt.x), pkt.y + f * (post.y - pkt.y), pkt.z + f * (post.z - pkt.z)};
}

void STRVector::FillComboBox(CComboBox* box, int selection) const {
  // GetSafeHwnd guards against a box whose window was never created.
  if (!box || !box->GetSafeHwnd()) return;
  box->ResetContent();
  for (const CString& text : *this) box->AddString(text);
  if (selection >= 0) box->SetCurSel(selection);
}
