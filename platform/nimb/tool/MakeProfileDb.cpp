// Builds the standard profile database and its cache document from the dimension table:
//   nimb_make_profile_db <table> <output folder>
// writes <output folder>/profil.nbw and profil.v2.nbb. Dimensions are read in mm and stored in cm.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/nimb/nimb.h"
#include "platform/win/pathmap.h"

namespace {

std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t cut = line.find(';', start);
    parts.push_back(line.substr(start, cut - start));
    if (cut == std::string::npos) break;
    start = cut + 1;
  }
  return parts;
}

bool Number(const std::string& text, double& value) {
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return end != text.c_str() && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <table> <output folder>\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::fprintf(stderr, "%s: cannot read\n", argv[1]);
    return 1;
  }
  const std::string dbPath = winplat::ToWindowsPath(std::string(argv[2]) + "/profil.nbw");
  const int db = NIMB_DB_Open(dbPath.c_str(), 3);
  std::string line;
  int lineNo = 0, count = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> f = Split(line);
    std::vector<double> v;
    for (size_t i = 3; i < f.size(); ++i) {
      double x;
      if (!Number(f[i], x)) {
        std::fprintf(stderr, "%s:%d: not a number: %s\n", argv[1], lineNo, f[i].c_str());
        return 1;
      }
      v.push_back(f[0] == "U" && i == 9 ? x : x / 10);  // the slope has no unit
    }
    const int h = NIMB_PRO_Create();
    int rc = -1;
    if (f[0] == "I" && v.size() == 5)
      rc = nimb::AddRolledI(h, v[0], v[1], v[2], v[3], v[4]);
    else if (f[0] == "U" && v.size() == 8)
      rc = nimb::AddChannel(h, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
    else if (f[0] == "L" && v.size() == 5)
      rc = nimb::AddAngle(h, v[0], v[1], v[2], v[3], v[4]);
    if (rc == 0) rc = NIMB_DB_AddProject(db, ("\\" + f[1] + "\\" + f[2]).c_str(), h);
    NIMB_PRO_Delete(h);
    if (rc != 0) {
      std::fprintf(stderr, "%s:%d: not a profile\n", argv[1], lineNo);
      return 1;
    }
    ++count;
  }
  if (NIMB_DB_Save(db, nullptr) != 0 || !nimb::WriteProfileCache(dbPath.c_str(), nullptr)) {
    std::fprintf(stderr, "%s: cannot write the database\n", argv[2]);
    return 1;
  }
  NIMB_DB_Close(db);
  std::printf("%d profiles\n", count);
  return 0;
}
