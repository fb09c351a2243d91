// Small fixed tables: design-code names by id, DIN 997 gauge lines of angle sections, a coefficient look-up
// and the soil-stiffness choice.
#pragma once

#include <functional>

#include "platform/mfc/CArray.h"
#include "platform/mfc/CString.h"
#include "platform/win/windef.h"

CString GetNormName(int id, BOOL plain);
CString GetNormNameCopy(int id, BOOL plain);

// Largest hole diameters and gauges in mm; all five 0 for a section the table does not hold. The table holds
// only the rows whose values are given here (see the .cpp).
void GetAngleGaugeLines(LPCTSTR sectionName, double& d1, double& d2, double& w1, double& w2, double& w3);

double LookupCoefficient(int a, int b, double x, int type, int kind, int flag, int type2, int flag2);
double LookupCoefficientScaled(int a, int b, double x, int type, int kind, int flag, int type2, int flag2);

// The soil types with their stiffness moduli (MN/m²), command ids 1 to 17.
struct SoilStiffnessEntry {
  int id;
  const char* text;
  double value;
};
const SoilStiffnessEntry* GetSoilStiffnessEntries(int& count);

// Shows the entries as a popup menu at the cursor and returns the chosen value, 0 when none is chosen. The
// popup is shown through the menu function set here (texts in id order; it returns the chosen id or 0);
// without one, nothing is chosen.
double ChooseSoilStiffness(HWND parent);
using PopupMenuFunction = std::function<int(HWND parent, const CStringArray& texts)>;
void SetPopupMenuFunction(PopupMenuFunction function);
