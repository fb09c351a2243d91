// The editor's interactive calculation, the load takeover and the commands built on the calculation.
#include "document/QuvoSubDlg.h"

void CQuvoSubDlg::Calculate() {}

void CQuvoSubDlg::InsertTakeoverProtocol() {}

void CQuvoSubDlg::CollectLoadTakeovers(const CStringArray& hiddenCommands) { (void)hiddenCommands; }

void CQuvoSubDlg::OnWriteAndCalculate() {}

void CQuvoSubDlg::OnCalculateAndOpenOutput() {}

void CQuvoSubDlg::OnValueTransfer() {}

void CQuvoSubDlg::OnFormulaOverview() {}
