// Graphic export of the position data's graphs and the highlight of one 2D element.
#include "framework/GraphicExport.h"

#include "env/TextFunctions.h"
#include "framework/BaseData.h"
#include "platform/plotvane/CPlotvane2D.h"
#include "platform/plotvane/CPlotvane3D.h"
#include "platform/plotvane/Plotvane.h"

namespace {

constexpr int kHighlightColour = 0x4040C0;

CString Backslashed(CString path) {
  path.Replace('/', '\\');
  return path;
}

// Redraws through the hook, then saves into the output folder; the bare name, or empty when there is no
// graph, no output folder or the file cannot be written (the output must not refer to a picture that is
// not there).
template <class Graph, class Redraw, class Save>
CString Export(Graph* wnd, const CString& rtfPath, LPCTSTR suffix, Redraw redraw, Save save) {
  const CString name = GraphExportName(rtfPath, suffix);
  const CString folder = GraphExportFolder(rtfPath);
  if (wnd == nullptr || name.IsEmpty() || folder.IsEmpty()) return CString();
  redraw();
  try {
    save(wnd, folder + name);
  } catch (const plotvane::Error& e) {
    if (e.code() != plotvane::ErrorCode::FileError) throw;
    return CString();
  }
  return name;
}

}  // namespace

CString GraphExportName(const CString& rtfPath, LPCTSTR suffix) {
  CStringArray pieces;
  SplitText(Backslashed(rtfPath), '\\', pieces);
  if (pieces.GetSize() == 0) return CString();
  CStringArray parts;
  SplitText(pieces[pieces.GetSize() - 1], '.', parts);
  return (parts.GetSize() > 0 ? parts[0] : CString()) + suffix;
}

CString GraphExportFolder(const CString& rtfPath) {
  const CString path = Backslashed(rtfPath);
  const int last = path.ReverseFind('\\');
  return last < 0 ? CString() : path.Left(last + 1);
}

CString CBaseData::ExportGraph2D(CPlotvane2D* wnd, bool bExport) {
  if (!bExport) return CString();
  return Export(
      wnd, GetRtfPath(), "2D.emf", [this] { Draw2D(0); },
      [](CPlotvane2D* graph, const CString& path) { graph->SaveMetafile(path); });
}

CString CBaseData::ExportGraph3D(CPlotvane3D* wnd, bool bExport) {
  if (!bExport) return CString();
  return Export(
      wnd, GetRtfPath(), "3D.bmp", [this] { Draw3D(0); },
      [](CPlotvane3D* graph, const CString& path) { graph->SaveBitmap(path); });
}

void CBaseData::HighlightGraphElement(CPlotvane2D* wnd, int element, bool filled, int normalColor) {
  if (wnd == nullptr) return;
  if (m_nMarkedElement != 0) wnd->SetElementPen(m_nMarkedElement, m_nMarkedColor, 0, m_bMarkedFilled ? 0 : 3);
  if (element == 0) return;
  wnd->SetElementPen(element, kHighlightColour, 1, filled ? 0 : 3);
  m_nMarkedElement = element;
  m_bMarkedFilled = filled;
  m_nMarkedColor = normalColor;
}
