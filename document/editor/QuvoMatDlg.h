// The database import dialog (11512, "Datenbank Import"): the material database and the steel-profile
// catalogue as one tree; the values of the chosen entry in the grid, where the engineer ticks the ones to
// take over. The ticks are kept per entry path in the document part's material-import settings, with the
// entry chosen last, so the next opening starts there with the same ticks.
#pragma once

#include <memory>
#include <vector>

#include "document/QuvoSubData.h"
#include "document/editor/QuvoMatGrid.h"
#include "platform/mfc/AfxCmn.h"
#include "platform/mfc/AfxWin.h"

class CQuvoMatDlg : public CDialog {
 public:
  explicit CQuvoMatDlg(CWnd* pParent = nullptr);
  ~CQuvoMatDlg() override;

  // The document part whose material-import settings the dialog reads and writes; not owned, set before
  // DoModal. Without one nothing is remembered.
  void SetSettings(CQuvoSubData* part) { m_pSettings = part; }
  // When neither database holds an entry: a message, IDCANCEL, nothing shown and nothing changed.
  INT_PTR DoModal() override;

  // After IDOK: the heading of the table (plain text; GetTitleRtf escaped for the document) and the items,
  // of which those with active set are taken over.
  const CString& GetTitle() const { return m_title; }
  CString GetTitleRtf() const;
  const CQuvoMatGrid::CImportItemList& GetItems() const { return m_grid.m_items; }
  CQuvoMatGrid& GetGrid() { return m_grid; }
  CTreeCtrl& GetTree() { return m_tree; }

  // The tick mask stored under the path (0 when none); bit i ticks item i.
  static DWORD GetTickMask(const CQuvoSubData& part, const CString& path);
  // The mask of the first 32 items' ticks.
  static DWORD MakeTickMask(const CQuvoMatGrid::CImportItemList& items);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnTreeSelChanged(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  static BOOL HasEntries();
  void BuildTree();
  void AddLeaf(const CString& path, const CString& key);
  void FillFromItem(HTREEITEM item);
  void FillFromMaterial(const CStringArray& parts);
  void FillFromProfile(const CStringArray& parts);
  // The key strings are dropped and no item refers to one any more.
  void FreeKeys();

  CTreeCtrl m_tree;                        // control 11561
  CQuvoMatGrid m_grid;                     // control 11562
  CString m_title;                         // heading of the inserted table
  CQuvoSubData* m_pSettings = nullptr;     // the material-import settings' owner, not owned
  HTREEITEM m_selected = nullptr;          // the entry whose values the grid shows
  std::vector<std::unique_ptr<CString>> m_keys;  // the leaves' untranslated keys (item data points here)
};
