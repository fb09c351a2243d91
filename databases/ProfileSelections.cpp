#include "databases/ProfileSelections.h"

#include "databases/MateHandler.h"
#include "databases/ReferenceTables.h"
#include "databases/StdProfile.h"

void WriteMaterialSelection(HQXELEM parent, LPCTSTR key, LPCTSTR kategorie, LPCTSTR gruppe, LPCTSTR spez,
                            int normId, LPCTSTR normName) {
  CString norm = normId == -1 ? CString(normName ? normName : "") : GetNormName(normId, FALSE);
  CString k(kategorie ? kategorie : ""), g(gruppe ? gruppe : ""), s(spez ? spez : "");
  CMateHandler* handler = g_MateHandler;
  if (handler) {
    CStringArray list;
    if (k.IsEmpty() && handler->GetKategorien(list) > 0) k = list[0];
    if (g.IsEmpty() && handler->GetUnterkategorien(k, list) > 0) g = list[0];
    if (s.IsEmpty() && handler->GetObjekte(k, g, norm, list) > 0) s = list[0];
  }
  HQXELEM element = QXDOM_FindFirstChild(parent, key);
  if (!element) element = QXDOM_AddChildElement(parent, key);
  if (!element) return;
  QXDOM_SetString(element, "kategorie", k);
  QXDOM_SetString(element, "gruppe", g);
  QXDOM_SetString(element, "spez", s);
  QXDOM_SetString(element, "din", norm);
  QXDOM_DeleteAllElements(element, "objekt");
  if (!handler) return;
  CMateObj material = handler->GetMateObj(k, g, norm, s);
  if (material.GetPropertyCount() < 1) return;
  HQXELEM snapshot = QXDOM_AddChildElement(element, "objekt");
  material.AppendPropertiesTo(snapshot);
  QXDOM_SetString(snapshot, "Name", s);
}

void ReadMaterialSelection(HQXELEM parent, LPCTSTR key, CString* kategorie, CString* gruppe, CString* spez,
                           CString* din, BOOL offerTransfer) {
  HQXELEM element = QXDOM_FindFirstChild(parent, key);
  if (!element) return;
  CString k = QXDOM_GetString(element, "kategorie");
  CString g = QXDOM_GetString(element, "gruppe");
  CString s = QXDOM_GetString(element, "spez");
  CString d = QXDOM_GetString(element, "din");
  HQXELEM snapshot = QXDOM_FindFirstChild(element, "objekt");
  if (offerTransfer && snapshot && g_MateHandler) g_MateHandler->TransferToUserDatabase(k, g, d, snapshot, FALSE);
  if (kategorie) *kategorie = k;
  if (gruppe) *gruppe = g;
  if (spez) *spez = s;
  if (din) *din = d;
}

void WriteProfileSelection(HQXELEM element, LPCTSTR key, LPCTSTR series, LPCTSTR profile) {
  CString k(key ? key : "");
  int s = -1, p = -1, type = -1;
  CStdProfile* catalogue = g_StdProfile;
  if (catalogue) {
    catalogue->FindProfile(series, profile, s, p);
    type = catalogue->GetProfileType(s, p);
  }
  QXDOM_SetString(element, k + "_reihe", series);
  QXDOM_SetString(element, k + "_name", profile);
  QXDOM_SetInt(element, k + "_typ", type);
  HQXELEM child = QXDOM_AddChildElement(element, k);
  if (child && catalogue) catalogue->WriteProfileData(s, p, child);
}

void ReadProfileSelection(HQXELEM element, LPCTSTR key, CString& series, CString& profile) {
  CString k(key ? key : "");
  series = QXDOM_GetString(element, k + "_reihe") + series;
  profile = QXDOM_GetString(element, k + "_name") + profile;
}
