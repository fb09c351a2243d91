// Profile databases in memory and their file form.
//
// File form (little-endian):
//   magic      8 bytes "NIMBDB", 0x1A, 0x01 (format 1)
//   root       the root folder's member list
//   checksum   4 bytes: CRC-32 (IEEE 802.3) of every byte before it
// member list: u32 count, then the members in order
// member:      u8 kind (1 folder, 2 profile), u8 name length (1..255), the name (code page 1252, no '\', no
//              control characters); a folder: its member list; a profile: u16 wall-line count
//              (0..NIMB_MAX_WLINES), then per wall line u8 flag, ten f64 (y1 z1 y2 z2 t1 t2 r0 r1 r2 r3),
//              i32 group, f64 parameter (93 bytes), every f64 finite, the ten within +-NIMB_MAX_VALUE
// A file that breaks any of these rules (or nests folders deeper than 32, holds more than 1,000,000 members
// or more than 64 MiB) is no database.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/nimb/detail/Section.h"
#include "platform/win/winplat_files.h"

namespace nimb::detail {

struct Folder;

struct Member {
  bool isFolder = false;
  std::string name;
  std::unique_ptr<Folder> folder;  // isFolder
  std::vector<WallLine> lines;     // a profile
};

struct Folder {
  std::vector<Member> members;
};

// The most a database file holds: what the file boundary reads of one.
constexpr size_t kMaxFileBytes = winplat::LimitOf(winplat::FileKind::kDatabase).maxBytes;

// CRC-32 (IEEE 802.3) of the bytes.
uint32_t Crc32(std::string_view bytes);

std::string SerializeDatabase(const Folder& root);
// Null when the bytes are no database.
std::unique_ptr<Folder> ParseDatabase(std::string_view bytes);

// Path pieces: split at '\', trimmed of blanks and tabs, empty pieces skipped.
std::vector<std::string> SplitPath(std::string_view path);
// Whether a name may be stored.
bool IsValidName(std::string_view name);
// Names compare trimmed and ignoring case.
bool SameName(std::string_view a, std::string_view b);

// The folder at the pieces (null when missing); with make, missing folders are created (null when a piece is
// not a valid name).
Folder* FindFolder(Folder& root, const std::vector<std::string>& pieces, bool make);

}  // namespace nimb::detail
