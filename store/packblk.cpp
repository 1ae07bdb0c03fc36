// Packed blocks: the words of a block that nothing reads for a while (a large model's code
// while the library solves it) kept as variable-length bytes in a heap block, and the block's
// pages handed back to the system for that while. The block keeps its place and size, so
// unpacking needs no room of the store and cannot fail.
#include <cstdint>

#include "store/heap.h"
#include "store/store.h"

namespace {
// A word's zigzag form: small magnitudes of either sign become small numbers.
uint32_t zigzag(int32_t w) { return ((uint32_t)w << 1) ^ (uint32_t)(w >> 31); }
// Bytes of a word packed: seven bits a byte, the high bit marking a byte to follow.
int32_t packedbytes(int32_t w) {
  uint32_t z = zigzag(w);
  int32_t b = 1;
  while (z >= 0x80) {
    z >>= 7;
    ++b;
  }
  return b;
}
}  // namespace

// Packs the block's words into a new heap block and hands the block's pages back.
bool packblk_(Work& a, MasterRecord& L, int32_t handle, int32_t& packid) {
  packid = 0;
  if (handle < 3 || handle > NHANDLES || L.LEN[handle] < 1) return false;
  const int64_t start = L.START[handle], n = L.LEN[handle];
  int64_t bytes = 0;
  for (int64_t k = 0; k < n; ++k) bytes += packedbytes(wget(a, start + k));
  if (FBRMALLOC_(packid, bytes) != 0) {
    packid = 0;
    return false;
  }
  char* out = heapbase_(packid, 0, bytes);
  for (int64_t k = 0; k < n; ++k) {
    uint32_t z = zigzag(wget(a, start + k));
    while (z >= 0x80) {
      *out++ = (char)((z & 0x7F) | 0x80);
      z >>= 7;
    }
    *out++ = (char)z;
  }
  // a small store (from calloc) keeps its memory: the words stay as they are, nothing packed
  if (a.w.drop((size_t)start, (size_t)n) == 0) {
    rlsblkcm_(packid);
    return false;
  }
  return true;
}

// Decodes the packed words back into the block, wherever it stands now, and frees the heap block.
void unpackblk_(Work& a, MasterRecord& L, int32_t handle, int32_t& packid) {
  if (packid <= 0) return;
  const int64_t start = L.START[handle], n = L.LEN[handle];
  const int64_t bytes = g_heapblocks[(size_t)packid].bytes;
  const char* in = heapbase_(packid, 0, bytes);
  const char* end = in + bytes;
  for (int64_t k = 0; k < n; ++k) {
    uint32_t z = 0;
    for (int32_t shift = 0; in < end && shift < 35; shift += 7) {
      const uint32_t b = (unsigned char)*in++;
      z |= (b & 0x7F) << shift;
      if (b < 0x80) break;
    }
    wput(a, start + k, (int32_t)(z >> 1) ^ -(int32_t)(z & 1));
  }
  rlsblkcm_(packid);
}
