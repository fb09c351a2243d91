#include "platform/nimb/detail/Database.h"

#include <array>
#include <cmath>
#include <cstring>

#include "platform/win/codepage.h"

namespace nimb::detail {
namespace {

constexpr char kMagic[8] = {'N', 'I', 'M', 'B', 'D', 'B', 0x1A, 0x01};
constexpr int kMaxDepth = 32;
constexpr size_t kMaxMembers = 1000000;
constexpr size_t kLineBytes = 1 + 10 * 8 + 4 + 8;

}  // namespace

uint32_t Crc32(std::string_view bytes) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

namespace {

class Writer {
 public:
  void U8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
  void U16(uint16_t v) { Bytes(&v, 2); }
  void U32(uint32_t v) { Bytes(&v, 4); }
  void I32(int32_t v) { Bytes(&v, 4); }
  void F64(double v) { Bytes(&v, 8); }
  void Raw(std::string_view s) { out_.append(s); }
  std::string& Out() { return out_; }

 private:
  // The build targets are little-endian.
  void Bytes(const void* p, size_t n) { out_.append(static_cast<const char*>(p), n); }
  std::string out_;
};

class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  bool Take(void* p, size_t n) {
    if (in_.size() - pos_ < n) return false;
    std::memcpy(p, in_.data() + pos_, n);
    pos_ += n;
    return true;
  }
  bool U8(uint8_t& v) { return Take(&v, 1); }
  bool U16(uint16_t& v) { return Take(&v, 2); }
  bool U32(uint32_t& v) { return Take(&v, 4); }
  bool I32(int32_t& v) { return Take(&v, 4); }
  bool F64(double& v) { return Take(&v, 8) && std::isfinite(v); }
  bool Value(double& v) { return F64(v) && std::fabs(v) <= NIMB_MAX_VALUE; }
  bool Str(std::string& s, size_t n) {
    if (in_.size() - pos_ < n) return false;
    s.assign(in_.data() + pos_, n);
    pos_ += n;
    return true;
  }
  size_t Left() const { return in_.size() - pos_; }

 private:
  std::string_view in_;
  size_t pos_ = 0;
};

void WriteFolder(Writer& w, const Folder& f) {
  w.U32(static_cast<uint32_t>(f.members.size()));
  for (const Member& m : f.members) {
    w.U8(m.isFolder ? 1 : 2);
    w.U8(static_cast<uint8_t>(m.name.size()));
    w.Raw(m.name);
    if (m.isFolder) {
      WriteFolder(w, *m.folder);
      continue;
    }
    w.U16(static_cast<uint16_t>(m.lines.size()));
    for (const WallLine& l : m.lines) {
      w.U8(l.line.flag);
      for (double v : {l.line.y1, l.line.z1, l.line.y2, l.line.z2, l.line.t1, l.line.t2, l.line.r0, l.line.r1,
                       l.line.r2, l.line.r3})
        w.F64(v);
      w.I32(l.group);
      w.F64(l.param);
    }
  }
}

bool ReadFolder(Reader& r, Folder& f, int depth, size_t& members) {
  if (depth > kMaxDepth) return false;
  uint32_t count;
  if (!r.U32(count)) return false;
  // Each member takes at least four bytes: a count larger than the rest of the file is corrupt.
  if (count > r.Left() / 4 || members + count > kMaxMembers) return false;
  members += count;
  f.members.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    Member m;
    uint8_t kind, len;
    if (!r.U8(kind) || !r.U8(len) || (kind != 1 && kind != 2) || !r.Str(m.name, len) || !IsValidName(m.name))
      return false;
    if (kind == 1) {
      m.isFolder = true;
      m.folder = std::make_unique<Folder>();
      if (!ReadFolder(r, *m.folder, depth + 1, members)) return false;
    } else {
      uint16_t n;
      if (!r.U16(n) || n > NIMB_MAX_WLINES || r.Left() < n * kLineBytes) return false;
      m.lines.resize(n);
      for (WallLine& l : m.lines) {
        NIMBdefWLine& x = l.line;
        int32_t group;
        if (!r.U8(x.flag) || !r.Value(x.y1) || !r.Value(x.z1) || !r.Value(x.y2) || !r.Value(x.z2) ||
            !r.Value(x.t1) || !r.Value(x.t2) || !r.Value(x.r0) || !r.Value(x.r1) || !r.Value(x.r2) ||
            !r.Value(x.r3) || !r.I32(group) || !r.F64(l.param))
          return false;
        l.group = group;
      }
    }
    f.members.push_back(std::move(m));
  }
  return true;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string SerializeDatabase(const Folder& root) {
  Writer w;
  w.Raw(std::string_view(kMagic, sizeof kMagic));
  WriteFolder(w, root);
  const uint32_t crc = Crc32(w.Out());
  w.U32(crc);
  return std::move(w.Out());
}

std::unique_ptr<Folder> ParseDatabase(std::string_view bytes) {
  if (bytes.size() < sizeof kMagic + 8 || bytes.size() > kMaxFileBytes) return nullptr;
  if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return nullptr;
  uint32_t crc;
  std::memcpy(&crc, bytes.data() + bytes.size() - 4, 4);
  const std::string_view body = bytes.substr(0, bytes.size() - 4);
  if (Crc32(body) != crc) return nullptr;
  Reader r(body.substr(sizeof kMagic));
  auto root = std::make_unique<Folder>();
  size_t members = 0;
  if (!ReadFolder(r, *root, 0, members) || r.Left() != 0) return nullptr;
  return root;
}

std::vector<std::string> SplitPath(std::string_view path) {
  std::vector<std::string> pieces;
  while (!path.empty()) {
    const size_t cut = path.find('\\');
    const std::string_view piece = Trim(path.substr(0, cut));
    if (!piece.empty()) pieces.emplace_back(piece);
    if (cut == std::string_view::npos) break;
    path.remove_prefix(cut + 1);
  }
  return pieces;
}

bool IsValidName(std::string_view name) {
  if (name.empty() || name.size() > NIMB_MAX_NAME) return false;
  for (unsigned char c : name)
    if (c < 0x20 || c == '\\' || c == 0x7F) return false;
  return true;
}

bool SameName(std::string_view a, std::string_view b) {
  a = Trim(a);
  b = Trim(b);
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (winplat::ToLowerCp1252(a[i]) != winplat::ToLowerCp1252(b[i])) return false;
  return true;
}

Folder* FindFolder(Folder& root, const std::vector<std::string>& pieces, bool make) {
  Folder* f = &root;
  for (const std::string& piece : pieces) {
    Folder* next = nullptr;
    for (Member& m : f->members)
      if (m.isFolder && SameName(m.name, piece)) {
        next = m.folder.get();
        break;
      }
    if (!next) {
      if (!make || !IsValidName(piece)) return nullptr;
      Member m;
      m.isFolder = true;
      m.name = piece;
      m.folder = std::make_unique<Folder>();
      next = m.folder.get();
      f->members.push_back(std::move(m));
    }
    f = next;
  }
  return f;
}

}  // namespace nimb::detail
