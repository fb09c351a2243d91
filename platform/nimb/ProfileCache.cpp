// The profile cache document of a database: every profile's outline and records, precomputed.
#include <cstring>
#include <string>
#include <vector>

#include "platform/nimb/nimb.h"
#include "platform/qxdom/qxdom.h"

namespace nimb {
namespace {

// The element name of a profile: "/" removed, the last piece after a backslash, made a valid name.
CString ProfileElementName(const std::string& name) {
  std::string s;
  for (char c : name)
    if (c != '/') s += c;
  const size_t cut = s.rfind('\\');
  if (cut != std::string::npos) s = s.substr(cut + 1);
  return QXDOM_MakeValidElementName(s.c_str());
}

CString FolderElementName(const std::string& folder) {
  std::string s;
  for (char c : folder)
    if (c != '\\') s += c;
  return QXDOM_MakeValidElementName(s.c_str());
}

bool WriteProfile(HQXELEM folderElem, int db, const std::string& folder, const std::string& name) {
  const int h = NIMB_PRO_Create();
  if (h < 0) return false;
  bool ok = NIMB_DB_GetProject(db, (folder + "\\" + name).c_str(), h) == 0 && NIMB_PRO_Calculate(h) == 0;
  int count = 0;
  if (ok) ok = NIMB_PRO_GetDrawingPoints(h, nullptr, &count) > 0;
  if (ok) {
    std::vector<NIMBdefDrawPt> pts(count);
    NIMB_PRO_GetDrawingPoints(h, pts.data(), &count);
    // 24 bytes a point: x, y, type and four zero bytes.
    std::vector<unsigned char> bytes(pts.size() * 24, 0);
    for (size_t i = 0; i < pts.size(); ++i) {
      std::memcpy(&bytes[i * 24], &pts[i].x, 8);
      std::memcpy(&bytes[i * 24 + 8], &pts[i].y, 8);
      std::memcpy(&bytes[i * 24 + 16], &pts[i].type, 4);
    }
    NIMBdefGqs gqs;
    NIMBdefSqs sqs;
    NIMB_PRO_GetResultGqs(h, &gqs);
    NIMB_PRO_GetResultSqs(h, &sqs);
    HQXELEM e = QXDOM_AddChildElement(folderElem, ProfileElementName(name));
    ok = e && QXDOM_SetString(e, "profName", name.c_str()) &&
         QXDOM_SetBinData(e, "drawingPoints", static_cast<DWORD>(bytes.size()), bytes.data(), 1) &&
         QXDOM_SetBinData(e, "Gqs", sizeof gqs, &gqs, 0) && QXDOM_SetBinData(e, "Sqs", sizeof sqs, &sqs, 0);
    if (ok && NIMB_PRO_GetnTqs(h) == 1) {
      std::vector<double> radii;
      for (int i = 0, n = NIMB_PRO_GetnTqe(h, 0); i < n; ++i) {
        NIMBdefTqe el;
        NIMB_PRO_GetResultTqe(h, 0, i, &el);
        radii.insert(radii.end(), {el.r0, el.r1, el.r2, el.r3});
      }
      if (!radii.empty())
        ok = QXDOM_SetBinData(e, "blechradien", static_cast<DWORD>(radii.size() * sizeof(double)), radii.data(), 0);
    }
  }
  NIMB_PRO_Delete(h);
  return ok;
}

}  // namespace

BOOL WriteProfileCache(LPCSTR databasePath, LPCSTR cachePath) {
  if (!databasePath) return FALSE;
  std::string target = cachePath ? cachePath : "";
  if (target.empty()) {
    target = databasePath;
    if (target.size() < 4) return FALSE;
    target = target.substr(0, target.size() - 3) + "v2.nbb";
  }
  const int db = NIMB_DB_Open(databasePath, 0);
  if (db < 0) return FALSE;
  HQXDOC doc = QXDOM_CreateDoc("nimbcache");
  HQXELEM root = QXDOM_GetRootElement(doc);
  HQXELEM info = QXDOM_AddChildElement(root, "info");
  bool ok = info && QXDOM_SetDouble(info, "dblversion", 2.0) && QXDOM_SetString(info, "modulename", "Nimb") &&
            QXDOM_SetInt(info, "moduletype", 0) && QXDOM_SetInt(info, "moduleversion", 1) &&
            QXDOM_SetInt(info, "modulerevision", 0);
  // Folders breadth-first from the root, as the catalogue reads them.
  std::vector<std::string> queue{""};
  char name[NIMB_MAX_PATH];
  for (size_t i = 0; ok && i < queue.size(); ++i) {
    const std::string folder = queue[i];
    std::vector<std::string> profiles;
    for (int kind = NIMB_DB_GetFirstFolderMember(db, folder.c_str(), name); kind >= 0;
         kind = NIMB_DB_GetNextFolderMember(db, name)) {
      if (kind == 0)
        profiles.emplace_back(name);
      else
        queue.push_back(folder + "\\" + name);
    }
    if (profiles.empty()) continue;
    HQXELEM f = QXDOM_AddChildElement(root, FolderElementName(folder));
    for (const std::string& p : profiles) ok = ok && f && WriteProfile(f, db, folder, p);
  }
  NIMB_DB_Close(db);
  ok = ok && QXDOM_SaveDocAs(doc, target.c_str());
  QXDOM_CloseDoc(doc);
  return ok ? TRUE : FALSE;
}

}  // namespace nimb
