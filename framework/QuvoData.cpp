#include "framework/QuvoData.h"

CQuvoData::CQuvoData() : m_pDlg(nullptr) {
  m_bLKData = FALSE;
  m_varDef.m_bOutput = FALSE;
}

CQuvoData::~CQuvoData() = default;

void CQuvoData::UpdateVariables() {
  m_parser.RemoveAll();
  CBaseData::UpdateVariables();
}

void CQuvoData::ReadDoc(HQXDOC doc) {
  Reset();
  CBaseData::ReadDoc(doc);  // reads the document part of older files from "input" too
  UpdateVariables();
}

void CQuvoData::WriteDoc(HQXDOC doc) {
  HQXELEM root = QXDOM_GetRootElement(doc);
  QXDOM_DeleteAllElements(root, "input");
  QXDOM_DeleteAllElements(root, "exports");
  CBaseData::WriteDoc(doc);
}

void CQuvoData::Reset() { CBaseData::Reset(); }

BOOL CQuvoData::CheckPlausibility(CStringArray& messages, int) {
  messages.RemoveAll();
  return TRUE;
}
