#include "databases/MaterialHelpers.h"

#include "databases/MateHandler.h"
#include "databases/ReferenceTables.h"
#include "platform/nimb/nimb.h"

namespace {

bool Ensure(const CString& norm, const CString& kategorie, const CString& unterkategorie, CString& objekt,
            bool firstOfList) {
  CMateHandler* handler = g_MateHandler;
  if (!handler) return false;
  CString name = objekt;
  if (handler->GetMateObj(kategorie, unterkategorie, norm, name).GetPropertyCount() > 0) return false;
  CStringArray list;
  if (handler->GetObjekte(kategorie, unterkategorie, norm, list) == 0) return false;
  objekt = firstOfList ? list[0] : handler->GetDefaultObjekt(kategorie, unterkategorie, norm);
  return true;
}

NIMBdefWLine Line(double y1, double z1, double y2, double z2, double t, double further) {
  NIMBdefWLine line{};
  line.flag = 0;
  line.y1 = y1;
  line.z1 = z1;
  line.y2 = y2;
  line.z2 = z2;
  line.t1 = line.t2 = t;
  line.r0 = line.r1 = line.r2 = line.r3 = further;
  return line;
}

}  // namespace

bool EnsureMaterialObjekt(const CString& norm, const CString& kategorie, const CString& unterkategorie,
                          CString& objekt) {
  return Ensure(norm, kategorie, unterkategorie, objekt, false);
}

bool EnsureMaterialObjektForNorm(int normId, const CString& kategorie, const CString& unterkategorie,
                                 CString& objekt) {
  return Ensure(GetNormName(normId, FALSE), kategorie, unterkategorie, objekt, true);
}

int CreateISection(double h, double tw, double bo, double to, double bu, double tu, double g) {
  int handle = NIMB_PRO_Create();
  if (handle < 0) return handle;
  NIMB_PRO_Init(handle, 0);
  NIMB_PRO_AddWLine(handle, Line(0, (to - h) / 2, 0, (h - tu) / 2, tw, g));
  if (to > 0) NIMB_PRO_AddWLine(handle, Line(-bo / 2, (to - h) / 2, bo / 2, (to - h) / 2, to, 0));
  if (tu > 0) NIMB_PRO_AddWLine(handle, Line(-bu / 2, (h - tu) / 2, bu / 2, (h - tu) / 2, tu, 0));
  NIMB_PRO_Calculate(handle);
  NIMBdefTqs record{};
  NIMB_PRO_GetResultTqs(handle, 0, &record);
  NIMB_PRO_Move(handle, -record.yc, -record.zc);
  NIMB_PRO_Calculate(handle);
  return handle;
}
