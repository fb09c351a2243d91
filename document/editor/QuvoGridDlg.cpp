#include "document/editor/QuvoGridDlg.h"

#include "document/editor/HelpFiles.h"
#include "env/FileSystem.h"
#include "env/Folders.h"
#include "platform/mfc/AfxDlgs.h"
#include "platform/mfc/AfxMsgBox.h"
#include "platform/plotvane/PlotWindow.h"
#include "platform/plotvane/Plotvane.h"
#include "platform/qxdom/qxdom.h"
#include "platform/vanq/vanq.h"
#include "resources/EditorIds.h"
#include "resources/FindDialogIds.h"
#include "resources/SuiteResources.h"

namespace {

constexpr const char kApp[] = "Orvan Eingabe";
constexpr const char kModule[] = "tragon_i_Quvo";
constexpr const char kSection[] = "GridDlg";

CString Translate(const char* text) { return VANQ_Translate(kApp, kModule, kSection, text); }

constexpr int32_t kGridGrey = RGB(192, 192, 192);
constexpr int32_t kHighlight = RGB(64, 64, 64);
// Context-menu commands: the column id plus one of these.
constexpr int kDeleteCommand = 1000, kInsertLeftCommand = 2000, kInsertRightCommand = 3000;
constexpr double kRowHeight = 0.5;  // cm

const plotvane::NMPLOTVANE& Event(NMHDR* hdr) { return *reinterpret_cast<const plotvane::NMPLOTVANE*>(hdr); }

}  // namespace

BEGIN_MESSAGE_MAP(CQuvoGridDlg, CDialog)
  ON_BN_CLICKED(IDC_QUVO_GRID_APPLY_WIDTH, OnApplyWidth)
  ON_BN_CLICKED(IDC_QUVO_GRID_APPLY_COUNTS, OnApplyCounts)
  ON_BN_CLICKED(IDC_QUVO_GRID_SAVE, OnSaveTemplate)
  ON_BN_CLICKED(IDC_QUVO_GRID_LOAD, OnLoadTemplate)
  ON_BN_CLICKED(IDC_QUVO_GRID_HELP, OnHelp)
  ON_NOTIFY(plotvane::kEventDrag, IDC_QUVO_GRID_PLOT, OnGraphDrag)
  ON_NOTIFY(plotvane::kEventSelect, IDC_QUVO_GRID_PLOT, OnGraphSelect)
  ON_NOTIFY(plotvane::kEventMenuCommand, IDC_QUVO_GRID_PLOT, OnGraphCommand)
END_MESSAGE_MAP()

CQuvoGridDlg::CQuvoGridDlg(CWnd* pParent) : CDialog(IDD_QUVO_GRID, pParent) {
  suiteres::RegisterSuiteResources();
  plotvane::RegisterWindowClasses();
}

void CQuvoGridDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_QUVO_GRID_PLOT, m_graph);
  DDX_Text(pDX, IDC_QUVO_GRID_WIDTH_LABEL, m_sWidthLabel);
  DDX_Text(pDX, IDC_QUVO_GRID_WIDTH, m_dNewWidth);
  DDX_CBIndex(pDX, IDC_QUVO_GRID_MODE, m_iMode);
  DDX_Text(pDX, IDC_QUVO_GRID_COLUMNS, m_nColumns);
  DDX_Text(pDX, IDC_QUVO_GRID_ROWS, m_nRows);
}

BOOL CQuvoGridDlg::OnInitDialog() {
  for (const char* mode : {"Alle gleichmäßig", "Erste Spalte ändern", "Letzte Spalte ändern"}) {
    const CString text = Translate(mode);
    ::SendDlgItemMessage(m_hWnd, IDC_QUVO_GRID_MODE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
  }
  VANQ_HWNDTranslate(m_hWnd, kApp, kModule, kSection);
  if (m_sWidthLabel.IsEmpty()) GetDlgItemText(IDC_QUVO_GRID_WIDTH_LABEL, m_sWidthLabel);
  CDialog::OnInitDialog();
  m_iSelected = 0;
  m_graph.SetDisplayFlag(TRUE);
  Draw();
  m_graph.SetWorld(0, 0, 0, 0);
  return TRUE;
}

void CQuvoGridDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  for (INT_PTR r = m_rows.GetSize() - 1; r >= 0; --r) {
    if (m_rows[r].deleted && m_rows[r].start < 0) m_rows.RemoveAt(r);
  }
  EndDialog(IDOK);
}

void CQuvoGridDlg::Draw() {
  m_graph.Clear();
  if (m_rows.IsEmpty()) {
    m_graph.ZoomToFit();
    return;
  }
  UpdateData(TRUE);
  int rows = 0;
  while (rows < m_rows.GetSize() && !m_rows[rows].deleted) ++rows;
  const CRow& first = m_rows[0];
  const int n = CellsOf(first);
  auto x = [&](int k) { return k == 0 ? 0.0 : TwipsToCm(first.cellEdges[k - 1]); };
  const double width = x(n), h = width * 0.125, height = rows * kRowHeight;

  m_graph.SetTextBackground(2 * n + 4, 0);
  m_graph.SetPen(kGridGrey, 3, 0, TRUE);
  for (int k = 1; k < rows; ++k) m_graph.DrawLine(0, kRowHeight * k, width, kRowHeight * k);
  for (int k = 1; k < n; ++k) m_graph.DrawLine(x(k), 0, x(k), height);

  const double frame[4][4] = {{0, 0, 0, height}, {width, 0, width, height}, {0, height, width, height},
                              {0, 0, width, 0}};
  for (int i = 0; i < 4; ++i) {
    m_graph.SetTextBackground(2 * n + i, 0);
    m_graph.SetPen(0, 0, 0, TRUE);
    m_graph.DrawLine(frame[i][0], frame[i][1], frame[i][2], frame[i][3]);
  }

  for (int k = 1; k <= n; ++k) {
    const double m = (x(k - 1) + x(k)) / 2;
    m_graph.SetTextBackground(k, 0);
    m_graph.SetPen(0, 0, 3, TRUE);
    m_graph.DrawLine(m, height, m, height + 0.3 * h);
    m_graph.SetPen(0, 0, 3, TRUE);
    m_graph.DrawArc(m, height + 0.4 * h, m + 0.1 * h, height + 0.4 * h, m + 0.1 * h, height + 0.4 * h);
    m_graph.SetPen(0, 4, 3, TRUE);
    m_graph.DrawRectangle(x(k - 1), 0, x(k), height);
  }

  for (int k = 1; k < n; ++k) {
    const double e = x(k), a = 0.1 * h, b = 0.05 * h;
    m_graph.SetTextBackground(n + k, 3);
    m_graph.SetPen(0, 0, 0, TRUE);
    m_graph.DrawLine(e, 0, e, -0.5 * h);
    m_graph.DrawLine(e - a, -0.4 * h, e + a, -0.4 * h);
    m_graph.DrawLine(e - a, -0.4 * h, e - b, -0.45 * h);
    m_graph.DrawLine(e - a, -0.4 * h, e - b, -0.35 * h);
    m_graph.DrawLine(e + a, -0.4 * h, e + b, -0.45 * h);
    m_graph.DrawLine(e + a, -0.4 * h, e + b, -0.35 * h);
  }

  m_graph.SetTextBackground(0, 0);
  m_graph.Redraw();
  m_graph.SetPen(0, 0, 0, FALSE);
  const double below = -width / 8;
  for (int k = 1; k <= n; ++k)
    m_graph.DrawDimension(x(k - 1), below, x(k), below, 0, -1.0, 0.2 * h, 0.1 * h, "", 2, FALSE, 0);
  m_graph.DrawDimension(0, below - 0.5, width, below - 0.5, 0, -1.0, 0.2 * h, 0.1 * h, "", 2, FALSE, 0);

  // The number goes into the translated text as text: a translation never serves as a format.
  CString number;
  number.Format("%.1f", width);
  m_sWidthLabel = Translate("Aktuell: %.1lf cm ändern auf:");
  m_sWidthLabel.Replace("%.1lf", number);
  m_nRows = rows;
  m_nColumns = n;
  UpdateData(FALSE);
  m_graph.ZoomToFit();
}

void CQuvoGridDlg::DrawSelection() {
  Draw();
  m_graph.SetElementPen(m_iSelected, kHighlight, 1, 1);
  const int n = m_rows.IsEmpty() ? 0 : CellsOf(m_rows[0]);
  if (m_iSelected < 1 || m_iSelected > n) return;
  m_graph.AddMenuItem(Translate("Spalte löschen"), m_iSelected + kDeleteCommand, TRUE, FALSE);
  m_graph.AddMenuItem(Translate("Spalte einfügen LINKS"), m_iSelected + kInsertLeftCommand, TRUE, FALSE);
  m_graph.AddMenuItem(Translate("Spalte einfügen RECHTS"), m_iSelected + kInsertRightCommand, TRUE, FALSE);
}

void CQuvoGridDlg::OnGraphSelect(NMHDR* hdr, LRESULT* result) {
  m_iSelected = Event(hdr).objectId;
  DrawSelection();
  *result = 0;
}

void CQuvoGridDlg::OnGraphDrag(NMHDR* hdr, LRESULT* result) {
  *result = 0;
  if (m_rows.IsEmpty()) return;
  const int n = CellsOf(m_rows[0]);
  if (m_iSelected <= n || m_iSelected >= 2 * n) return;
  const double dx = Event(hdr).dx / 2.54 * 1440 + 0.5;
  if (!(dx > -1e12 && dx < 1e12)) return;
  // A refused move is drawn as well: the graph has moved the border already.
  MoveBorder(m_iSelected - n - 1, static_cast<long long>(dx));
  DrawSelection();
}

void CQuvoGridDlg::OnGraphCommand(NMHDR* hdr, LRESULT* result) {
  *result = 0;
  const int command = Event(hdr).command;
  BOOL changed = FALSE;
  if (command > kDeleteCommand && command < kInsertLeftCommand) {
    changed = DeleteColumn(m_iSelected);
  } else if (command > kInsertLeftCommand && command < kInsertRightCommand) {
    changed = InsertColumn(m_iSelected, FALSE);
  } else if (command > kInsertRightCommand && command < kInsertRightCommand + 1000) {
    changed = InsertColumn(m_iSelected, TRUE);
  }
  if (changed) Draw();
}

void CQuvoGridDlg::OnApplyWidth() {
  if (!UpdateData(TRUE) || m_rows.IsEmpty()) return;
  ChangeTotalWidth(m_dNewWidth, m_iMode);
  Draw();
}

void CQuvoGridDlg::OnApplyCounts() {
  if (!UpdateData(TRUE)) return;
  if (ChangeCounts(m_nRows, m_nColumns)) Draw();
}

CString CQuvoGridDlg::ChooseTemplateFile(BOOL open) {
  CFileDialog dlg(open, "*.ttp", nullptr, OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
                  Translate("QX-Quvo Tabellenvorlagen|*.ttp||"), this);
  const CString folder = GetDataFolder() + "\\vorlagen\\Tabellenvorlagen\\";
  dlg.m_ofn.lpstrInitialDir = folder;
  if (dlg.DoModal() != IDOK) return CString();
  return dlg.GetPathName();
}

void CQuvoGridDlg::OnSaveTemplate() {
  if (!UpdateData(TRUE)) return;
  CTableProp table;
  if (!MakeTemplate(table)) return;
  CCurrentDirGuard keepCurrentDir;
  const CString path = ChooseTemplateFile(FALSE);
  if (path.IsEmpty()) return;
  if (CFileSystem::FileExists(path) &&
      AfxMessageBox(Translate("Die angegebene Datei existiert bereits. Überschreiben?"), MB_YESNO | MB_ICONQUESTION) !=
          IDYES)
    return;
  HQXDOC doc = QXDOM_CreateDoc(path);
  if (!doc) return;
  if (HQXELEM element = QXDOM_AddChildElement(QXDOM_GetRootElement(doc), "table")) {
    table.WriteData(element);
    QXDOM_SaveDocAs(doc, path);
  }
  QXDOM_CloseDoc(doc);
}

void CQuvoGridDlg::OnLoadTemplate() {
  if (!UpdateData(TRUE)) return;
  CCurrentDirGuard keepCurrentDir;
  const CString path = ChooseTemplateFile(TRUE);
  if (path.IsEmpty()) return;
  HQXDOC doc = QXDOM_OpenDoc(path, winplat::FileKind::kTemplate);
  if (!doc) return;
  CTableProp table;
  const HQXELEM root = QXDOM_GetRootElement(doc);
  const HQXELEM element = root ? QXDOM_FindFirstChild(root, "table") : nullptr;
  const BOOL read = element && table.ReadData(element);
  QXDOM_CloseDoc(doc);
  if (!read) return;
  ApplyTemplate(table);
  UpdateData(FALSE);
  Draw();
}

void CQuvoGridDlg::OnHelp() { OpenHelpFile("qx-quvo.chm", "/Tabellen.htm"); }
