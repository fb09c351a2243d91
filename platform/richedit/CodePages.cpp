// Code pages of RTF text: their tables, read once from the C library's converters.
#include "platform/richedit/detail/CodePages.h"

#include <iconv.h>

#include <atomic>
#include <cerrno>
#include <iterator>
#include <mutex>

#include "platform/richedit/detail/Cp1252.h"

namespace richedit::detail {

namespace {

// The code pages read, with the converter of each.
struct Known {
  int number;
  const char* converter;  // nullptr: the model's own code page 1252
};
constexpr Known kKnown[] = {
    {1252, nullptr},      {1250, "CP1250"}, {1251, "CP1251"}, {1253, "CP1253"}, {1254, "CP1254"},
    {1255, "CP1255"},     {1256, "CP1256"}, {1257, "CP1257"}, {1258, "CP1258"}, {874, "CP874"},
    {437, "CP437"},       {850, "CP850"},   {852, "CP852"},   {866, "CP866"},   {10000, "MACINTOSH"},
    {932, "CP932"},       {936, "CP936"},   {949, "CP949"},   {950, "CP950"},   {1361, "JOHAB"},
};

// The outcome of converting some bytes: the one character they make, or why they make none.
enum class Outcome { kCharacter, kIncomplete, kInvalid };

class Converter {
 public:
  explicit Converter(const char* name) : m_cd(iconv_open("UTF-32LE", name)) {}
  ~Converter() {
    if (Open()) iconv_close(m_cd);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool Open() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

  // The bytes as one character: kCharacter when they all make exactly one.
  Outcome Convert(const unsigned char* bytes, size_t n, char32_t& out) {
    iconv(m_cd, nullptr, nullptr, nullptr, nullptr);  // a fresh state
    char in[2] = {static_cast<char>(bytes[0]), n > 1 ? static_cast<char>(bytes[1]) : '\0'};
    unsigned char utf32[16];
    char* from = in;
    char* to = reinterpret_cast<char*>(utf32);
    size_t left = n, room = sizeof utf32;
    const size_t done = iconv(m_cd, &from, &left, &to, &room);
    if (done == static_cast<size_t>(-1)) return errno == EINVAL ? Outcome::kIncomplete : Outcome::kInvalid;
    // A converter that composes (1255, 1258) holds a base letter back for a combining mark that may follow.
    if (iconv(m_cd, nullptr, nullptr, &to, &room) == static_cast<size_t>(-1)) return Outcome::kInvalid;
    if (left != 0 || sizeof utf32 - room != 4) return Outcome::kInvalid;
    out = static_cast<char32_t>(utf32[0] | utf32[1] << 8 | utf32[2] << 16 | static_cast<uint32_t>(utf32[3]) << 24);
    return out == 0 ? Outcome::kInvalid : Outcome::kCharacter;
  }

 private:
  iconv_t m_cd;
};

}  // namespace

int CharsetCodePage(int charset) {
  switch (charset) {
    case 0: return 1252;
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    case 255: return 850;
    default: return 0;
  }
}

const CodePage* ProfileCodePage(int charset) {
  const int number = CharsetCodePage(charset);
  const CodePage* page = number ? CodePage::Of(number) : nullptr;
  return page ? page : CodePage::Of(1252);
}

CodePage::CodePage(int number, const char* converter) : m_number(number) {
  m_row.fill(-1);
  for (int b = 0; b < 0x80; ++b) m_single[static_cast<size_t>(b)] = static_cast<char32_t>(b);
  if (!converter) {
    for (int b = 0x80; b < 0x100; ++b) m_single[static_cast<size_t>(b)] = FromCp1252(static_cast<unsigned char>(b));
    return;
  }
  Converter convert(converter);
  m_read = convert.Open();
  if (!m_read) return;
  for (int b = 0x80; b < 0x100; ++b) {
    const unsigned char byte = static_cast<unsigned char>(b);
    char32_t c = 0;
    const Outcome outcome = convert.Convert(&byte, 1, c);
    if (outcome == Outcome::kCharacter) m_single[byte] = c;
    if (outcome != Outcome::kIncomplete) continue;
    m_lead[byte] = true;
    m_doubleByte = true;
    m_row[byte] = static_cast<int16_t>(m_pairs.size() / 256);
    m_pairs.resize(m_pairs.size() + 256);
    char32_t* row = &m_pairs[m_pairs.size() - 256];
    for (int t = 0x20; t < 0x100; ++t) {
      const unsigned char pair[2] = {byte, static_cast<unsigned char>(t)};
      if (convert.Convert(pair, 2, row[t]) != Outcome::kCharacter) {
        row[t] = 0;
        continue;
      }
      m_trail[static_cast<size_t>(t)] = true;
    }
  }
}

const CodePage* CodePage::Of(int number) {
  size_t index = 0;
  while (index < std::size(kKnown) && kKnown[index].number != number) ++index;
  if (index == std::size(kKnown)) return nullptr;
  // Each code page is built once, by the first reading that asks for it; after that no lock is taken.
  static std::atomic<const CodePage*> built[std::size(kKnown)];
  static std::mutex building;
  const CodePage* page = built[index].load(std::memory_order_acquire);
  if (!page) {
    const std::lock_guard<std::mutex> lock(building);
    page = built[index].load(std::memory_order_relaxed);
    if (!page) {
      page = new CodePage(number, kKnown[index].converter);  // kept for the process
      built[index].store(page, std::memory_order_release);
    }
  }
  return page->m_read ? page : nullptr;
}

}  // namespace richedit::detail
