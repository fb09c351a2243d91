// The editor's table, import and building-block commands. They come with the insert commands; until then
// they do nothing.
#include "document/QuvoSubDlg.h"

void CQuvoSubDlg::OnNewTable() {}

void CQuvoSubDlg::OnChangeTable() {}

void CQuvoSubDlg::OnDatabaseTable() {}

void CQuvoSubDlg::OnInsertMenu() {}

void CQuvoSubDlg::SaveAsBuildingBlock() {}

void CQuvoSubDlg::InsertDocument(int folder) { (void)folder; }

void CQuvoSubDlg::ImportSingleValue() {}
