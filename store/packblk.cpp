// Packed blocks: the words of a block that nothing reads for a while (a large model's code and
// text while the library solves it) kept compressed in a heap block, and the block's pages
// handed back to the system for that while. The block keeps its place and size, so unpacking
// needs no room of the store. A block is packed only once its packed form has been read back
// and found equal to its words, so that unpacking gives them back or nothing.
#include <zstd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "store/heap.h"
#include "store/store.h"

namespace {
// The compressor's fastest level: a large model's code and text shrink 4 to 17 times at a
// gigabyte a second, faster than the words' own copy into variable-length bytes.
constexpr int LEVEL = 1;

// Whether the packed bytes read back to the n*4 bytes at `words`, a stretch at a time, with no
// buffer the size of the block.
bool readsback(const char* packed, size_t bytes, const char* words, size_t n4) {
  std::unique_ptr<ZSTD_DCtx, size_t (*)(ZSTD_DCtx*)> d(ZSTD_createDCtx(), ZSTD_freeDCtx);
  if (!d) return false;
  constexpr size_t STRETCH = size_t(64) << 10;
  std::unique_ptr<char[]> buf(new (std::nothrow) char[STRETCH]);
  if (!buf) return false;
  ZSTD_inBuffer in{packed, bytes, 0};
  size_t done = 0;
  for (;;) {
    ZSTD_outBuffer out{buf.get(), STRETCH, 0};
    const size_t r = ZSTD_decompressStream(d.get(), &out, &in);
    if (ZSTD_isError(r) || out.pos > n4 - done || std::memcmp(buf.get(), words + done, out.pos) != 0) return false;
    done += out.pos;
    if (r == 0) return done == n4 && in.pos == bytes;      // the frame ended
    if (out.pos == 0 && in.pos == bytes) return false;     // input spent before the frame's end
  }
}
}  // namespace

// Packs the block's words into a new heap block and hands the block's pages back; false, with
// nothing changed, when there is no memory for it, the words do not shrink or the store is
// a small one (from calloc), whose memory cannot be handed back.
bool packblk_(Work& a, MasterRecord& L, int32_t handle, int32_t& packid) {
  packid = 0;
  if (handle < 3 || handle > NHANDLES || L.LEN[handle] < 1) return false;
  const int64_t start = L.START[handle], n = L.LEN[handle];
  const size_t n4 = (size_t)n * 4;
  const char* words = reinterpret_cast<const char*>(a.w.data() + start);
  // compressed first into a passing buffer: only the pages it writes are taken
  const size_t bound = ZSTD_compressBound(n4);
  std::unique_ptr<char, void (*)(void*)> tmp(static_cast<char*>(std::malloc(bound)), std::free);
  if (!tmp) return false;
  const size_t bytes = ZSTD_compress(tmp.get(), bound, words, n4, LEVEL);
  if (ZSTD_isError(bytes) || bytes >= n4) return false;
  if (FBRMALLOC_(packid, (int64_t)bytes) != 0) {
    packid = 0;
    return false;
  }
  char* out = heapbase_(packid, 0, (int64_t)bytes);
  std::memcpy(out, tmp.get(), bytes);
  tmp.reset();
  if (!readsback(out, bytes, words, n4) || a.w.drop((size_t)start, (size_t)n) == 0) {
    rlsblkcm_(packid);
    return false;
  }
  return true;
}

// Decodes the packed words back into the block, wherever it stands now, and frees the heap
// block. The packed form was read back whole when it was made; should it not decode now, the
// heap was overwritten, and the program stops rather than go on with a block of zeros.
void unpackblk_(Work& a, MasterRecord& L, int32_t handle, int32_t& packid) {
  if (packid <= 0) return;
  const int64_t start = L.START[handle], n = L.LEN[handle];
  const int64_t bytes = g_heapblocks[(size_t)packid].bytes;
  const char* in = heapbase_(packid, 0, bytes);
  const size_t got = ZSTD_decompress(reinterpret_cast<char*>(a.w.data() + start), (size_t)n * 4, in, (size_t)bytes);
  if (ZSTD_isError(got) || got != (size_t)n * 4) fatal_(L, "A packed block of the store did not unpack; the session stops.");
  rlsblkcm_(packid);
}
