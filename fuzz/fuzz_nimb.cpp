// Arbitrary bytes as a profile database: open, list every folder, load and compute every profile, save and
// open again. The first byte chooses whether the rest gets a valid checksum, so that the reader's checks
// behind the checksum are reached. The files are served from memory.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/nimb/detail/Database.h"
#include "platform/nimb/nimb.h"

namespace {

std::string g_inHost, g_outHost, g_inWin, g_outWin;

// Every folder breadth-first: the listed members as "kind name" lines; each profile computed.
std::vector<std::string> Walk(int db) {
  std::vector<std::string> seen;
  std::vector<std::string> queue{""};
  char name[NIMB_MAX_PATH];
  for (size_t i = 0; i < queue.size(); ++i) {
    std::vector<std::string> profiles;
    for (int kind = NIMB_DB_GetFirstFolderMember(db, queue[i].c_str(), name); kind >= 0;
         kind = NIMB_DB_GetNextFolderMember(db, name)) {
      FUZZ_CHECK(kind == 0 || kind == 1);
      seen.push_back(std::to_string(kind) + " " + queue[i] + "\\" + name);
      if (kind == 1)
        queue.push_back(queue[i] + "\\" + name);
      else
        profiles.push_back(queue[i] + "\\" + name);
    }
    for (const std::string& p : profiles) {
      const int h = NIMB_PRO_Create();
      FUZZ_CHECK(NIMB_DB_GetProject(db, p.c_str(), h) == 0);
      FUZZ_CHECK(NIMB_PRO_Calculate(h) == 0);
      int n = 0;
      FUZZ_CHECK(NIMB_PRO_GetDrawingPoints(h, nullptr, &n) == n && n >= 0);
      std::vector<NIMBdefDrawPt> pts(n);
      FUZZ_CHECK(NIMB_PRO_GetDrawingPoints(h, pts.data(), &n) == n);
      for (int k = 0; k < n; ++k) {
        FUZZ_CHECK(pts[k].type >= -2 && pts[k].type <= 2);
        if (pts[k].type == 2 || pts[k].type == -2) FUZZ_CHECK(k > 0 && k + 1 < n);
      }
      NIMBdefGqs g;
      NIMBdefSqs q;
      FUZZ_CHECK(NIMB_PRO_GetResultGqs(h, &g) == 0);
      (void)NIMB_PRO_GetResultSqs(h, &q);
      for (int part = 0, parts = NIMB_PRO_GetnTqs(h); part < parts; ++part) {
        NIMBdefTqs t;
        FUZZ_CHECK(NIMB_PRO_GetResultTqs(h, part, &t) == 0);
        for (int e = 0, m = NIMB_PRO_GetnTqe(h, part); e < m; ++e) {
          NIMBdefTqe el;
          FUZZ_CHECK(NIMB_PRO_GetResultTqe(h, part, e, &el) == 0);
        }
      }
      double values[24];
      FUZZ_CHECK(NIMBEXT_GetSectionValues(h, values) == 0);
      char found[NIMB_MAX_PATH];
      const size_t cut = p.rfind('\\');
      FUZZ_CHECK(NIMB_DB_FindFirstMember(db, p.substr(cut + 1).c_str(), found) == 1);
      FUZZ_CHECK(NIMB_PRO_Delete(h) == h);
    }
  }
  return seen;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::string folder = fuzzsupport::SubFolder("nimb");
  g_inHost = fuzzsupport::MemoryFile(folder + "/in.nbw");
  g_outHost = fuzzsupport::MemoryFile(folder + "/out.nbw");
  g_inWin = fuzzsupport::WinPath(g_inHost);
  g_outWin = fuzzsupport::WinPath(g_outHost);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] & 1) {
    bytes = std::string("NIMBDB\x1a\x01", 8) + bytes;
    const uint32_t crc = nimb::detail::Crc32(bytes);
    bytes.append(reinterpret_cast<const char*>(&crc), 4);
  }
  winplat::SetMemoryFile(g_inHost, bytes);
  const int db = NIMB_DB_Open(g_inWin.c_str(), data[0] & 2 ? 2 : 0);
  if (db < 0) return 0;
  const std::vector<std::string> seen = Walk(db);

  // What is saved reads back with the same members.
  if (data[0] & 2) {
    FUZZ_CHECK(NIMB_DB_Save(db, g_outWin.c_str()) == 0);
    const int again = NIMB_DB_Open(g_outWin.c_str(), 0);
    FUZZ_CHECK(again >= 0);
    FUZZ_CHECK(Walk(again) == seen);
    NIMB_DB_Close(again);
  }
  FUZZ_CHECK(NIMB_DB_Close(db) == 0);
  return 0;
}
