// This module's position data.
#pragma once

#include "framework/BaseData.h"

class CQuvoDlg;

class CQuvoData : public CBaseData {
 public:
  // Load combinations switched off; the variable list prints nothing.
  CQuvoData();
  ~CQuvoData() override;

  void UpdateVariables() override;
  void ReadDoc(HQXDOC doc) override;
  void WriteDoc(HQXDOC doc) override;
  void Reset() override;
  // Every input is plausible, with no message.
  BOOL CheckPlausibility(CStringArray& messages, int flag) override;

  CQuvoDlg* m_pDlg;
};
