// Text files: loading a grid from and saving it to separated text, one line a row.
#include "grid/GridCtrl.h"
#include "platform/win/winplat_files.h"

#include <sstream>
#include <string>

BOOL CGridCtrl::Load(LPCTSTR szFileName, TCHAR chSeparator) {
  if (m_bVirtualMode || !szFileName) return FALSE;
  std::string bytes;
  if (!winplat::ReadWholeFile(szFileName, winplat::FileKind::kGridText, bytes)) {
    CString msg;
    msg.Format("%s could not be opened.", szFileName);
    AfxMessageBox(msg, MB_OK);
    return FALSE;
  }
  DeleteAllItems();
  BOOL wasDrawing = m_bAllowDraw;
  m_bAllowDraw = FALSE;
  BOOL complete = TRUE;
  auto split = [&](const std::string& line, auto&& each) {
    size_t p = 0;
    int index = 0;
    while (true) {
      size_t q = line.find(chSeparator, p);
      size_t end = q == std::string::npos ? line.size() : q;
      if (!each(index++, line.substr(p, end - p))) return;
      if (q == std::string::npos) return;
      p = q + 1;
    }
  };
  std::istringstream in(bytes);
  std::string line;
  bool heading = true;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (heading) {
      heading = false;
      split(line, [&](int, const std::string& field) {
        if (InsertColumn(field.c_str(), DT_CENTER | DT_VCENTER | DT_SINGLELINE, -1) >= 0) return true;
        complete = FALSE;
        return false;
      });
      continue;
    }
    if (line.empty()) continue;
    int row = -1;
    split(line, [&](int index, const std::string& field) {
      if (index == 0) {
        row = InsertRow(field.c_str(), -1);
        if (row < 0) complete = FALSE;
        return row >= 0;
      }
      if (index >= m_nCols) {
        complete = FALSE;
        return false;
      }
      SetItemText(row, index, field.c_str());
      return true;
    });
    if (row < 0 && m_nRows >= kMaxCount) break;
  }
  m_bAllowDraw = wasDrawing;
  AutoSizeColumns(static_cast<UINT>(m_nAutoSizeColumnStyle));
  Refresh();
  if (!complete) AfxMessageBox("Unable to load grid data", MB_OK);
  return complete;
}

BOOL CGridCtrl::Save(LPCTSTR szFileName, TCHAR chSeparator) {
  if (!szFileName) return FALSE;
  std::string out;
  for (int r = 0; r < m_nRows; ++r)
    for (int c = 0; c < m_nCols; ++c) {
      out += GetItemText(r, c).GetString();
      if (c < m_nCols - 1)
        out += chSeparator;
      else
        out += "\r\n";
    }
  // Written whole into a temporary file beside it and put in place, so a failed save keeps the old file.
  if (!winplat::ReplaceFileAtomically(szFileName, out)) {
    AfxMessageBox("Unable to save grid list", MB_OK);
    return FALSE;
  }
  return TRUE;
}
