// Profile databases: what is stored reads back, the open modes, listing and look-ups, and files that are
// missing, empty or corrupt.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "NimbTestSupport.h"
#include "platform/nimb/detail/Database.h"
#include "tests/support/TempDir.h"

namespace {

// Members of a folder as "name/kind" texts, listed through the library.
std::vector<std::string> Members(int db, const char* folder) {
  std::vector<std::string> out;
  char name[NIMB_MAX_PATH];
  for (int kind = NIMB_DB_GetFirstFolderMember(db, folder, name); kind >= 0;
       kind = NIMB_DB_GetNextFolderMember(db, name))
    out.push_back(std::string(name) + (kind == 0 ? "/p" : "/f"));
  return out;
}

int Channel(int lines) {
  const int h = NIMB_PRO_Create();
  nimb::AddChannel(h, 20, 7.5, 0.85, 1.15, 1.15, 0.6, 0.08, 3.75);
  for (int i = 3; i < lines; ++i) NIMB_PRO_AddWLine(h, Wall(i, 0, i, 1, 0.5));
  return h;
}

class Database : public ::testing::Test {
 protected:
  quvotest::TempDir dir_{"nimb"};
  std::string path_ = dir_.Win("db.nbw");
};

TEST_F(Database, StoredProfilesAndFoldersReadBack) {
  const int db = NIMB_DB_Open(path_.c_str(), 3);
  ASSERT_GE(db, 0);
  const int ch = Channel(3);
  NIMB_PRO_SetWLineGroup(ch, 1, 7);
  NIMB_PRO_SetWLineParam(ch, 2, 0.25);
  Section angle;
  nimb::AddAngle(*angle, 10, 10, 1, 1.2, 0.6);
  EXPECT_EQ(NIMB_DB_AddProject(db, "\\Root profile", *angle), 0);
  EXPECT_EQ(NIMB_DB_MakeFolder(db, "\\Walzprofile\\U"), 0);
  EXPECT_EQ(NIMB_DB_AddProject(db, "\\Walzprofile\\U\\UPN 200", ch), 0);
  EXPECT_EQ(NIMB_DB_AddProject(db, "\\Eigene Profile\\L 100", *angle), 0);  // the folder is made
  EXPECT_EQ(NIMB_DB_AddProject(db, "\\Walzprofile\\U 2", *angle), 0);
  ASSERT_EQ(NIMB_DB_Save(db, nullptr), 0);
  NIMB_DB_Close(db);

  const int again = NIMB_DB_Open(path_.c_str(), 0);
  ASSERT_GE(again, 0);
  EXPECT_EQ(Members(again, ""), (std::vector<std::string>{"Root profile/p", "Walzprofile/f", "Eigene Profile/f"}));
  EXPECT_EQ(Members(again, "\\Walzprofile"), (std::vector<std::string>{"U/f", "U 2/p"}));
  EXPECT_EQ(Members(again, "\\walzprofile\\u\\"), (std::vector<std::string>{"UPN 200/p"}));
  EXPECT_TRUE(Members(again, "\\Nothing").empty());

  Section back;
  ASSERT_EQ(NIMB_DB_GetProject(again, "\\WALZPROFILE\\U\\upn 200", *back), 0);
  ASSERT_EQ(NIMB_PRO_GetnWLine(*back), NIMB_PRO_GetnWLine(ch));
  for (int i = 0; i < NIMB_PRO_GetnWLine(ch); ++i) {
    NIMBdefWLine a, b;
    NIMB_PRO_GetWLine(ch, i, &a);
    NIMB_PRO_GetWLine(*back, i, &b);
    EXPECT_EQ(std::memcmp(&a.y1, &b.y1, 80), 0);
    EXPECT_EQ(a.flag, b.flag);
    EXPECT_EQ(NIMB_PRO_GetWLineGroup(*back, i), NIMB_PRO_GetWLineGroup(ch, i));
    EXPECT_EQ(NIMB_PRO_GetWLineParam(*back, i), NIMB_PRO_GetWLineParam(ch, i));
  }
  EXPECT_EQ(Values(*back).A, Values(ch).A);

  char path[NIMB_MAX_PATH];
  EXPECT_EQ(NIMB_DB_FindFirstMember(again, "l 100", path), 1);
  EXPECT_STREQ(path, "\\Eigene Profile\\L 100");
  EXPECT_EQ(NIMB_DB_FindFirstMember(again, "Root profile", path), 1);
  EXPECT_STREQ(path, "\\Root profile");
  EXPECT_EQ(NIMB_DB_FindFirstMember(again, "IPE 100", path), 0);
  EXPECT_STREQ(path, "");
  EXPECT_EQ(NIMB_DB_GetFilePath(again, path), 0);
  EXPECT_EQ(path, path_);
  NIMB_DB_Close(again);
  NIMB_PRO_Delete(ch);
}

TEST_F(Database, SetReplacesAddDuplicatesDeleteRemovesAll) {
  const int db = NIMB_DB_Open(path_.c_str(), 1);  // missing: starts empty
  ASSERT_GE(db, 0);
  const int one = Channel(3), four = Channel(4);
  EXPECT_EQ(NIMB_DB_SetProject(db, "\\a\\p", one), 0);  // none yet: added
  EXPECT_EQ(NIMB_DB_AddProject(db, "\\a\\p", one), 0);
  EXPECT_EQ(Members(db, "a"), (std::vector<std::string>{"p/p", "p/p"}));
  EXPECT_EQ(NIMB_DB_SetProject(db, "\\a\\P", four), 0);
  Section back;
  NIMB_DB_GetProject(db, "\\a\\p", *back);
  EXPECT_EQ(NIMB_PRO_GetnWLine(*back), 4);
  EXPECT_EQ(NIMB_DB_DeleteProject(db, "\\a\\p"), 0);
  EXPECT_TRUE(Members(db, "a").empty());
  EXPECT_EQ(NIMB_DB_DeleteProject(db, "\\a\\p"), -1);
  EXPECT_EQ(NIMB_DB_GetProject(db, "\\a\\p", *back), -1);
  EXPECT_EQ(NIMB_PRO_GetnWLine(*back), 4);  // a failed load leaves the handle
  // Names that cannot be stored.
  EXPECT_EQ(NIMB_DB_AddProject(db, "\\", one), -1);
  EXPECT_EQ(NIMB_DB_AddProject(db, ("\\" + std::string(256, 'x')).c_str(), one), -1);
  EXPECT_EQ(NIMB_DB_MakeFolder(db, "\\bad\x01name"), -1);
  EXPECT_EQ(NIMB_DB_Save(db, nullptr), 0);
  NIMB_DB_Close(db);
  NIMB_PRO_Delete(one);
  NIMB_PRO_Delete(four);
  EXPECT_TRUE(dir_.Exists("db.nbw"));
}

TEST_F(Database, OpenModes) {
  EXPECT_EQ(NIMB_DB_Open(path_.c_str(), 0), -1);  // missing
  EXPECT_EQ(NIMB_DB_Open(path_.c_str(), 2), -1);
  EXPECT_EQ(NIMB_DB_Open(path_.c_str(), 4), -1);
  EXPECT_EQ(NIMB_DB_Open(nullptr, 3), -1);
  const int created = NIMB_DB_Open(path_.c_str(), 3);
  Section s;
  nimb::AddAngle(*s, 5, 5, 0.5, 0.7, 0.35);
  NIMB_DB_AddProject(created, "\\L\\L 50x5", *s);
  ASSERT_EQ(NIMB_DB_Save(created, nullptr), 0);
  NIMB_DB_Close(created);

  const int ro = NIMB_DB_Open(path_.c_str(), 0);
  ASSERT_GE(ro, 0);
  EXPECT_EQ(NIMB_DB_AddProject(ro, "\\x", *s), -1);
  EXPECT_EQ(NIMB_DB_SetProject(ro, "\\L\\L 50x5", *s), -1);
  EXPECT_EQ(NIMB_DB_DeleteProject(ro, "\\L\\L 50x5"), -1);
  EXPECT_EQ(NIMB_DB_MakeFolder(ro, "\\x"), -1);
  EXPECT_EQ(NIMB_DB_Save(ro, nullptr), -1);
  NIMB_DB_Close(ro);
  for (int mode : {1, 2}) {
    const int rw = NIMB_DB_Open(path_.c_str(), mode);
    ASSERT_GE(rw, 0);
    EXPECT_EQ(Members(rw, "\\L"), (std::vector<std::string>{"L 50x5/p"}));
    NIMB_DB_Close(rw);
  }
  // Mode 3 starts empty and replaces the file when saved; Save under another path moves the database there.
  const int fresh = NIMB_DB_Open(path_.c_str(), 3);
  EXPECT_TRUE(Members(fresh, "").empty());
  const std::string other = dir_.Win("other.nbw");
  ASSERT_EQ(NIMB_DB_Save(fresh, other.c_str()), 0);
  char path[NIMB_MAX_PATH];
  NIMB_DB_GetFilePath(fresh, path);
  EXPECT_EQ(path, other);
  NIMB_DB_Close(fresh);
  const int still = NIMB_DB_Open(path_.c_str(), 0);
  EXPECT_EQ(Members(still, "").size(), 1u);
  NIMB_DB_Close(still);
}

// Bytes with a valid frame (magic and checksum) around a body.
std::string Framed(const std::string& body) {
  std::string bytes("NIMBDB\x1a\x01", 8);
  bytes += body;
  const uint32_t crc = nimb::detail::Crc32(bytes);
  bytes.append(reinterpret_cast<const char*>(&crc), 4);
  return bytes;
}

std::string U32(uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
std::string U16(uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); }

TEST_F(Database, BadFilesOpenAsNothing) {
  const int good = NIMB_DB_Open(path_.c_str(), 3);
  Section s;
  nimb::AddRolledI(*s, 20, 10, 0.6, 1, 1.2);
  NIMB_DB_AddProject(good, "\\I\\I 200", *s);
  NIMB_DB_Save(good, nullptr);
  NIMB_DB_Close(good);
  const std::string valid = dir_.Read("db.nbw");
  std::string flipped = valid;
  flipped[flipped.size() / 2] ^= 0x10;
  std::string nanLine(93, '\0');
  const double nan = std::nan("");
  std::memcpy(&nanLine[1], &nan, 8);
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"text", "IPE 100;10;5.5\n"},
      {"truncated", valid.substr(0, valid.size() - 9)},
      {"checksum", flipped},
      {"nothing after the magic", Framed("")},
      {"huge member count", Framed(U32(0x7fffffff))},
      {"negative member count", Framed(U32(0xffffffff))},
      {"count beyond the members", Framed(U32(3) + "\x02\x01p" + U16(0))},
      {"huge wall-line count", Framed(U32(1) + "\x02\x01p" + U16(0xffff))},
      {"unknown member kind", Framed(U32(1) + "\x03\x01p" + U16(0))},
      {"empty name", Framed(U32(1) + std::string("\x02\x00", 2) + U16(0))},
      {"backslash in a name", Framed(U32(1) + "\x02\x03" + "a\\b" + U16(0))},
      {"trailing bytes", Framed(U32(0) + "x")},
      {"not-a-number value", Framed(U32(1) + "\x02\x01p" + U16(1) + nanLine)},
      {"folders nested too deep", [] {
         std::string body;
         for (int i = 0; i < 40; ++i) body += U32(1) + "\x01\x01" + "f";
         return Framed(body + U32(0));
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dir_.Write("bad.nbw", c.bytes);
    const std::string bad = dir_.Win("bad.nbw");
    for (int mode : {0, 1, 2}) EXPECT_EQ(NIMB_DB_Open(bad.c_str(), mode), -1) << mode;
    const int fresh = NIMB_DB_Open(bad.c_str(), 3);
    EXPECT_GE(fresh, 0);
    NIMB_DB_Close(fresh);
  }
  // A framed empty database and one profile without wall lines are databases.
  dir_.Write("ok.nbw", Framed(U32(1) + "\x02\x01p" + U16(0)));
  const int ok = NIMB_DB_Open(dir_.Win("ok.nbw").c_str(), 0);
  ASSERT_GE(ok, 0);
  Section empty;
  EXPECT_EQ(NIMB_DB_GetProject(ok, "\\p", *empty), 0);
  EXPECT_EQ(NIMB_PRO_GetnWLine(*empty), 0);
  EXPECT_EQ(Values(*empty).A, 0);
  EXPECT_EQ(Outline(*empty).size(), 0u);
  NIMB_DB_Close(ok);
}

TEST(DatabaseHandles, UnknownHandlesAreRefused) {
  char buf[NIMB_MAX_PATH] = "x";
  EXPECT_EQ(NIMB_DB_Close(-1), -1);
  EXPECT_EQ(NIMB_DB_Save(12345, nullptr), -1);
  EXPECT_EQ(NIMB_DB_GetFilePath(12345, buf), -1);
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(NIMB_DB_GetFirstFolderMember(12345, "", buf), -1);
  EXPECT_EQ(NIMB_DB_GetNextFolderMember(12345, buf), -1);
  EXPECT_EQ(NIMB_DB_FindFirstMember(12345, "a", buf), 0);
  EXPECT_EQ(NIMB_DB_GetProject(12345, "\\a", 1), -1);
  EXPECT_EQ(NIMB_PRO_Delete(-1), -1);
  EXPECT_EQ(NIMB_PRO_Init(99999, 0), -1);
  EXPECT_EQ(NIMB_PRO_AddWLine(99999, Wall(0, 0, 1, 0, 1)), -1);
  EXPECT_EQ(NIMB_PRO_GetnWLine(99999), -1);
  EXPECT_EQ(NIMB_PRO_Calculate(99999), -1);
  int n = 5;
  EXPECT_EQ(NIMB_PRO_GetDrawingPoints(99999, nullptr, &n), -1);
  NIMBdefGqs g;
  g.A = 7;
  EXPECT_EQ(NIMB_PRO_GetResultGqs(99999, &g), -1);
  EXPECT_EQ(g.A, 0);
  NIMBdefSqs q;
  EXPECT_EQ(NIMB_PRO_GetResultSqs(99999, &q), -1);
  EXPECT_EQ(q.Ptyp, -1);
  EXPECT_EQ(NIMB_PRO_GetnTqs(99999), 0);
  double rec[24];
  EXPECT_EQ(NIMB_PRO_GetResultTqs(99999, 0, rec), -1);
  EXPECT_EQ(NIMBEXT_GetSectionValues(99999, rec), -1);

  Section s;
  EXPECT_EQ(NIMB_PRO_Delete(*s), *s);  // deleted once; the guard's second delete is refused
  Section t;
  NIMBdefWLine bad = Wall(0, 0, 1, 0, 1);
  bad.t2 = std::nan("");
  EXPECT_EQ(NIMB_PRO_AddWLine(*t, bad), -1);
  for (int i = 0; i < NIMB_MAX_WLINES; ++i) ASSERT_EQ(NIMB_PRO_AddWLine(*t, Wall(i, 0, i, 1, 0.1)), i);
  EXPECT_EQ(NIMB_PRO_AddWLine(*t, Wall(0, 0, 1, 0, 1)), -1);
  NIMBdefWLine line;
  EXPECT_EQ(NIMB_PRO_GetWLine(*t, NIMB_MAX_WLINES, &line), -1);
  EXPECT_EQ(NIMB_PRO_SetWLineGroup(*t, -1, 1), -1);
  EXPECT_EQ(NIMB_PRO_GetnTqs(*t), NIMB_MAX_WLINES);
  NIMBdefDrawPt few[2];
  n = 2;
  EXPECT_EQ(NIMB_PRO_GetDrawingPoints(*t, few, &n), -1);  // too small: nothing copied, the count needed
  EXPECT_EQ(n, NIMB_MAX_WLINES * 5);
}

}  // namespace
