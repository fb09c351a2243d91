// The NIMB_ functions over the tables of open databases and calculation handles.
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "platform/nimb/detail/Database.h"
#include "platform/nimb/detail/Section.h"
#include "platform/nimb/nimb.h"
#include "platform/win/errhandlingapi.h"
#include "platform/win/winplat_files.h"

namespace {

using nimb::detail::Folder;
using nimb::detail::Member;
using nimb::detail::WallLine;

struct Database {
  std::string path;
  bool writable = false;
  std::unique_ptr<Folder> root;
  // The running folder listing.
  std::vector<std::string> listFolder;
  size_t listNext = 0;
  bool listing = false;
};

struct Handle {
  std::vector<WallLine> lines;
  bool thinWalled = false;
  bool dirty = true;
  nimb::detail::SectionResult result;
};

struct Tables {
  std::map<int, Database> databases;
  std::map<int, Handle> handles;
  int nextDatabase = 1;
  int nextHandle = 1;
};

Tables& T() {
  static Tables tables;
  return tables;
}

Database* Db(int id) {
  auto it = T().databases.find(id);
  return it == T().databases.end() ? nullptr : &it->second;
}

Handle* H(int id) {
  auto it = T().handles.find(id);
  return it == T().handles.end() ? nullptr : &it->second;
}

const nimb::detail::SectionResult* Result(int id) {
  Handle* h = H(id);
  if (!h) return nullptr;
  if (h->dirty) {
    h->result = nimb::detail::ComputeSection(h->lines, h->thinWalled);
    h->dirty = false;
  }
  return &h->result;
}

// Copies text into a buffer of NIMB_MAX_PATH bytes; false (buffer empty) when it does not fit.
bool CopyOut(const std::string& text, LPSTR buffer) {
  if (!buffer) return false;
  if (text.size() >= static_cast<size_t>(NIMB_MAX_PATH)) {
    buffer[0] = '\0';
    return false;
  }
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return true;
}

// The profile members of a path (folder pieces, then the name); null when the folder is missing.
Member* FindProfile(Folder& root, const std::string& path) {
  std::vector<std::string> pieces = nimb::detail::SplitPath(path);
  if (pieces.empty()) return nullptr;
  const std::string name = pieces.back();
  pieces.pop_back();
  Folder* f = nimb::detail::FindFolder(root, pieces, false);
  if (!f) return nullptr;
  for (Member& m : f->members)
    if (!m.isFolder && nimb::detail::SameName(m.name, name)) return &m;
  return nullptr;
}

bool InRange(const NIMBdefWLine& l) {
  for (double v : {l.y1, l.z1, l.y2, l.z2, l.t1, l.t2, l.r0, l.r1, l.r2, l.r3})
    if (!(std::fabs(v) <= NIMB_MAX_VALUE)) return false;
  return true;
}

int Store(int database, LPCSTR path, int handle, bool replace) {
  Database* db = Db(database);
  Handle* h = H(handle);
  if (!db || !db->writable || !h || !path) return -1;
  std::vector<std::string> pieces = nimb::detail::SplitPath(path);
  if (pieces.empty() || !nimb::detail::IsValidName(pieces.back())) return -1;
  const std::string name = pieces.back();
  pieces.pop_back();
  Folder* f = nimb::detail::FindFolder(*db->root, pieces, true);
  if (!f) return -1;
  if (replace)
    for (Member& m : f->members)
      if (!m.isFolder && nimb::detail::SameName(m.name, name)) {
        m.lines = h->lines;
        return 0;
      }
  Member m;
  m.name = name;
  m.lines = h->lines;
  f->members.push_back(std::move(m));
  return 0;
}

int ListMember(Database& db, LPSTR name) {
  if (name) name[0] = '\0';
  if (!db.listing) return -1;
  Folder* f = nimb::detail::FindFolder(*db.root, db.listFolder, false);
  if (!f || db.listNext >= f->members.size()) {
    db.listing = false;
    return -1;
  }
  const Member& m = f->members[db.listNext++];
  CopyOut(m.name, name);
  return m.isFolder ? 1 : 0;
}

}  // namespace

int NIMB_DB_Open(LPCSTR path, int mode) {
  if (!path || !*path || mode < 0 || mode > 3) return -1;
  Database db;
  db.path = path;
  db.writable = mode != 0;
  if (mode == 3) {
    db.root = std::make_unique<Folder>();
  } else {
    std::string bytes;
    if (winplat::ReadWholeFile(path, winplat::FileKind::kDatabase, bytes)) {
      db.root = nimb::detail::ParseDatabase(bytes);
      if (!db.root) return -1;
    } else if (mode == 1 && (GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND)) {
      db.root = std::make_unique<Folder>();
    } else {
      return -1;
    }
  }
  const int id = T().nextDatabase++;
  T().databases.emplace(id, std::move(db));
  return id;
}

int NIMB_DB_Close(int database) { return T().databases.erase(database) ? 0 : -1; }

int NIMB_DB_Save(int database, LPCSTR path) {
  Database* db = Db(database);
  if (!db || !db->writable) return -1;
  const std::string target = path && *path ? path : db->path;
  if (!winplat::ReplaceFileAtomically(target.c_str(), nimb::detail::SerializeDatabase(*db->root))) return -1;
  db->path = target;
  return 0;
}

int NIMB_DB_GetFilePath(int database, LPSTR buffer) {
  Database* db = Db(database);
  if (!db) {
    if (buffer) buffer[0] = '\0';
    return -1;
  }
  return CopyOut(db->path, buffer) ? 0 : -1;
}

int NIMB_DB_GetFirstFolderMember(int database, LPCSTR folder, LPSTR name) {
  Database* db = Db(database);
  if (!db) {
    if (name) name[0] = '\0';
    return -1;
  }
  db->listFolder = nimb::detail::SplitPath(folder ? folder : "");
  db->listNext = 0;
  db->listing = true;
  return ListMember(*db, name);
}

int NIMB_DB_GetNextFolderMember(int database, LPSTR name) {
  Database* db = Db(database);
  if (!db) {
    if (name) name[0] = '\0';
    return -1;
  }
  return ListMember(*db, name);
}

int NIMB_DB_FindFirstMember(int database, LPCSTR profileName, LPSTR path) {
  if (path) path[0] = '\0';
  Database* db = Db(database);
  if (!db || !profileName) return 0;
  // Breadth-first from the root.
  std::vector<std::pair<const Folder*, std::string>> queue{{db->root.get(), std::string()}};
  for (size_t i = 0; i < queue.size(); ++i) {
    const auto [folder, prefix] = queue[i];
    for (const Member& m : folder->members) {
      if (m.isFolder)
        queue.push_back({m.folder.get(), prefix + "\\" + m.name});
      else if (nimb::detail::SameName(m.name, profileName))
        return CopyOut(prefix + "\\" + m.name, path) ? 1 : 0;
    }
  }
  return 0;
}

int NIMB_DB_MakeFolder(int database, LPCSTR folder) {
  Database* db = Db(database);
  if (!db || !db->writable || !folder) return -1;
  return nimb::detail::FindFolder(*db->root, nimb::detail::SplitPath(folder), true) ? 0 : -1;
}

int NIMB_DB_GetProject(int database, LPCSTR path, int handle) {
  Database* db = Db(database);
  Handle* h = H(handle);
  if (!db || !h || !path) return -1;
  const Member* m = FindProfile(*db->root, path);
  if (!m) return -1;
  h->lines = m->lines;
  h->dirty = true;
  return 0;
}

int NIMB_DB_SetProject(int database, LPCSTR path, int handle) { return Store(database, path, handle, true); }
int NIMB_DB_AddProject(int database, LPCSTR path, int handle) { return Store(database, path, handle, false); }

int NIMB_DB_DeleteProject(int database, LPCSTR path) {
  Database* db = Db(database);
  if (!db || !db->writable || !path) return -1;
  std::vector<std::string> pieces = nimb::detail::SplitPath(path);
  if (pieces.empty()) return -1;
  const std::string name = pieces.back();
  pieces.pop_back();
  Folder* f = nimb::detail::FindFolder(*db->root, pieces, false);
  if (!f) return -1;
  const size_t before = f->members.size();
  std::erase_if(f->members, [&](const Member& m) { return !m.isFolder && nimb::detail::SameName(m.name, name); });
  return f->members.size() < before ? 0 : -1;
}

int NIMB_PRO_Create() {
  if (T().nextHandle == INT32_MAX) return -1;
  const int id = T().nextHandle++;
  T().handles.emplace(id, Handle{});
  return id;
}

int NIMB_PRO_Init(int handle, int flag) {
  Handle* h = H(handle);
  if (!h) return -1;
  *h = Handle{};
  h->thinWalled = flag != 0;
  return 0;
}

int NIMB_PRO_Delete(int handle) { return T().handles.erase(handle) ? handle : -1; }

int NIMB_PRO_AddWLine(int handle, NIMBdefWLine line) {
  Handle* h = H(handle);
  if (!h || h->lines.size() >= static_cast<size_t>(NIMB_MAX_WLINES) || !InRange(line)) return -1;
  h->lines.push_back({line, 0, 0.0});
  h->dirty = true;
  return static_cast<int>(h->lines.size() - 1);
}

int NIMB_PRO_GetnWLine(int handle) {
  Handle* h = H(handle);
  return h ? static_cast<int>(h->lines.size()) : -1;
}

int NIMB_PRO_GetWLine(int handle, int index, NIMBdefWLine* line) {
  Handle* h = H(handle);
  if (!line) return -1;
  if (!h || index < 0 || static_cast<size_t>(index) >= h->lines.size()) {
    *line = NIMBdefWLine{};
    return -1;
  }
  *line = h->lines[index].line;
  return 0;
}

int NIMB_PRO_GetWLineGroup(int handle, int index) {
  Handle* h = H(handle);
  if (!h || index < 0 || static_cast<size_t>(index) >= h->lines.size()) return 0;
  return h->lines[index].group;
}

int NIMB_PRO_SetWLineGroup(int handle, int index, int group) {
  Handle* h = H(handle);
  if (!h || index < 0 || static_cast<size_t>(index) >= h->lines.size()) return -1;
  h->lines[index].group = group;
  h->dirty = true;
  return 0;
}

double NIMB_PRO_GetWLineParam(int handle, int index) {
  Handle* h = H(handle);
  if (!h || index < 0 || static_cast<size_t>(index) >= h->lines.size()) return 0;
  return h->lines[index].param;
}

int NIMB_PRO_SetWLineParam(int handle, int index, double param) {
  Handle* h = H(handle);
  if (!h || index < 0 || static_cast<size_t>(index) >= h->lines.size() || !std::isfinite(param)) return -1;
  h->lines[index].param = param;
  return 0;
}

int NIMB_PRO_Move(int handle, double dy, double dz) {
  Handle* h = H(handle);
  if (!h || !(std::fabs(dy) <= NIMB_MAX_VALUE) || !(std::fabs(dz) <= NIMB_MAX_VALUE)) return -1;
  // Refused when a wall would leave the range that databases store.
  for (const WallLine& l : h->lines)
    for (double v : {l.line.y1 + dy, l.line.y2 + dy, l.line.z1 + dz, l.line.z2 + dz})
      if (!(std::fabs(v) <= NIMB_MAX_VALUE)) return -1;
  for (WallLine& l : h->lines) {
    l.line.y1 += dy;
    l.line.y2 += dy;
    l.line.z1 += dz;
    l.line.z2 += dz;
  }
  h->dirty = true;
  return 0;
}

int NIMB_PRO_Calculate(int handle) { return Result(handle) ? 0 : -1; }

int NIMB_PRO_GetDrawingPoints(int handle, NIMBdefDrawPt* points, int* count) {
  const nimb::detail::SectionResult* r = Result(handle);
  if (!r || !count) return -1;
  const int n = static_cast<int>(r->outline.size());
  if (!points) {
    *count = n;
    return n;
  }
  if (*count < n) {
    *count = n;
    return -1;
  }
  std::copy(r->outline.begin(), r->outline.end(), points);
  *count = n;
  return n;
}

int NIMB_PRO_GetResultGqs(int handle, void* record) {
  if (!record) return -1;
  const nimb::detail::SectionResult* r = Result(handle);
  NIMBdefGqs g{};
  if (r) g = r->gqs;
  std::memcpy(record, &g, sizeof g);
  return r ? 0 : -1;
}

int NIMB_PRO_GetResultSqs(int handle, void* record) {
  if (!record) return -1;
  const nimb::detail::SectionResult* r = Result(handle);
  NIMBdefSqs q{};
  q.Ptyp = NIMB_SHAPE_NONE;
  if (r && r->hasShape) q = r->sqs;
  std::memcpy(record, &q, sizeof q);
  return r && r->hasShape ? 0 : -1;
}

int NIMB_PRO_GetnTqs(int handle) {
  const nimb::detail::SectionResult* r = Result(handle);
  return r ? static_cast<int>(r->parts.size()) : 0;
}

int NIMB_PRO_GetnTqe(int handle, int part) {
  const nimb::detail::SectionResult* r = Result(handle);
  if (!r || part < 0 || static_cast<size_t>(part) >= r->parts.size()) return 0;
  return static_cast<int>(r->parts[part].elements.size());
}

int NIMB_PRO_GetResultTqs(int handle, int part, void* record) {
  if (!record) return -1;
  const nimb::detail::SectionResult* r = Result(handle);
  NIMBdefTqs t{};
  const bool ok = r && part >= 0 && static_cast<size_t>(part) < r->parts.size();
  if (ok) t = r->parts[part].tqs;
  std::memcpy(record, &t, sizeof t);
  return ok ? 0 : -1;
}

int NIMB_PRO_GetResultTqe(int handle, int part, int element, void* record) {
  if (!record) return -1;
  const nimb::detail::SectionResult* r = Result(handle);
  NIMBdefTqe e{};
  const bool ok = r && part >= 0 && static_cast<size_t>(part) < r->parts.size() && element >= 0 &&
                  static_cast<size_t>(element) < r->parts[part].elements.size();
  if (ok) e = r->parts[part].elements[element];
  std::memcpy(record, &e, sizeof e);
  return ok ? 0 : -1;
}

int NIMBEXT_GetSectionValues(int handle, double* values) {
  if (!values) return -1;
  const nimb::detail::SectionResult* r = Result(handle);
  NIMBdefSection v{};
  if (r) v = r->values;
  std::memcpy(values, &v, sizeof v);
  return r ? 0 : -1;
}

int Mirk_DrawSection(int, int, double) { return 0; }
