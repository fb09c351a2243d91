#include "document/RtfChunkBuffer.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/mfc/CException.h"
#include "platform/win/winplat_memory.h"

CRtfChunkBuffer::~CRtfChunkBuffer() { Clear(); }

void CRtfChunkBuffer::Clear() {
  for (INT_PTR i = 0; i < m_blocks.GetSize(); ++i) std::free(m_blocks[i]);
  m_blocks.RemoveAll();
  m_sizes.RemoveAll();
  m_readPos.RemoveAll();
}

namespace {

// A block of this size or more begins on a huge page and has room for whole ones, so that every page of it can be
// one (winplat::AdviseLargeBuffer), not only those that lie whole within it.
constexpr size_t kHugePage = size_t{2} << 20;
constexpr size_t kLargeBlock = 2 * kHugePage;

}  // namespace

char* CRtfChunkBuffer::Allocate(int size) {
  if (size < 0) AfxThrowInvalidArgException();
  const size_t bytes = static_cast<size_t>(size) + 1;
  if (bytes >= kLargeBlock) {
    const size_t room = (bytes + kHugePage - 1) & ~(kHugePage - 1);
    void* block = nullptr;
    if (posix_memalign(&block, kHugePage, room) != 0) AfxThrowMemoryException();
    winplat::AdviseLargeBuffer(block, room);
    std::memset(block, 0, bytes);
    return static_cast<char*>(block);
  }
  char* block = static_cast<char*>(std::calloc(bytes, 1));
  if (!block) AfxThrowMemoryException();
  return block;
}

void CRtfChunkBuffer::Append(char* block, int size) {
  m_blocks.Add(block);
  m_sizes.Add(size);
  m_readPos.Add(0);
}

void CRtfChunkBuffer::AppendCopy(const void* data, int size) {
  char* block = Allocate(size);
  if (size > 0) std::memcpy(block, data, static_cast<size_t>(size));
  Append(block, size);
}

char* CRtfChunkBuffer::AppendNew(int size) {
  char* block = Allocate(size);
  Append(block, size);
  return block;
}

void CRtfChunkBuffer::CopyFrom(const CRtfChunkBuffer& other) {
  if (&other == this) return;
  Clear();
  for (int i = 0; i < other.GetBlockCount(); ++i) AppendCopy(other.GetBlock(i), other.GetBlockSize(i));
}

void CRtfChunkBuffer::Join() {
  if (m_blocks.GetSize() == 0) return;
  long long total = 0;
  for (INT_PTR i = 0; i < m_sizes.GetSize(); ++i) total += m_sizes[i];
  if (total > INT_MAX - 1) AfxThrowMemoryException();
  char* joined = Allocate(static_cast<int>(total));
  size_t offset = 0;
  for (INT_PTR i = 0; i < m_blocks.GetSize(); ++i) {
    std::memcpy(joined + offset, m_blocks[i], static_cast<size_t>(m_sizes[i]));
    offset += static_cast<size_t>(m_sizes[i]);
  }
  Clear();
  Append(joined, static_cast<int>(total));
}

INT_PTR CRtfChunkBuffer::Checked(int i) const {
  if (i < 0 || i >= m_blocks.GetSize()) AfxThrowInvalidArgException();
  return i;
}

char* CRtfChunkBuffer::GetBlock(int i) { return m_blocks[Checked(i)]; }

const char* CRtfChunkBuffer::GetBlock(int i) const { return m_blocks[Checked(i)]; }

int CRtfChunkBuffer::GetBlockSize(int i) const { return m_sizes[Checked(i)]; }

void CRtfChunkBuffer::ShrinkBlock(int i, int size) {
  const INT_PTR index = Checked(i);
  if (size < 0 || size >= m_sizes[index]) return;
  m_sizes[index] = size;
  m_blocks[index][size] = '\0';
  if (m_readPos[index] > size) m_readPos[index] = size;
}

int CRtfChunkBuffer::GetReadPos(int i) const { return m_readPos[Checked(i)]; }

void CRtfChunkBuffer::SetReadPos(int i, int position) {
  const INT_PTR index = Checked(i);
  m_readPos[index] = position < 0 ? 0 : (position > m_sizes[index] ? m_sizes[index] : position);
}

char* CRtfChunkBuffer::ReadAt(int i, int n) {
  const INT_PTR index = Checked(i);
  const int position = m_readPos[index];
  const int left = m_sizes[index] - position;
  m_readPos[index] = position + (n < 0 ? 0 : (n > left ? left : n));
  return m_blocks[index] + position;
}
