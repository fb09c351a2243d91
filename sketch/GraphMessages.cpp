#include "sketch/GraphMessages.h"

#include "platform/plotvane/CPlotvane2D.h"
#include "platform/vanq/vanq.h"

namespace {

// Clears the graph and shows the message, fitted; the title " " left after the fit keeps the message's
// place when the graph redraws.
void ShowMessage(CPlotvane2D* wnd, LPCTSTR message) {
  if (wnd == nullptr) return;
  wnd->Clear();
  wnd->SetPen(0, 0, 3, FALSE);
  wnd->DrawTitle(VANQ_Translate("Orvan Eingabe", "tragon_i_common", "BaseData", message), 5, 15);
  wnd->ZoomToFit();
  wnd->DrawTitle(" ", 5, 15);
}

}  // namespace

void ShowCalculatingMessage(CPlotvane2D* wnd) {
  ShowMessage(wnd, "Position wird gerechnet... einen Moment bitte...");
}

void ShowNoResultsMessage(CPlotvane2D* wnd) { ShowMessage(wnd, "Es liegen keine Rechenergebnisse vor..."); }
