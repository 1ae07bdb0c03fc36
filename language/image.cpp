// The token image of an imported model text: written beside the text, stored in the work
// store, read back by the compile.
#include "language/image.h"

#include <algorithm>
#include <cstring>

#include "language/vocab.h"
#include "session/modeltext.h"

int32_t ImageOut::addname(std::string_view s) {
  names.append(s);
  starts.push_back((int32_t)names.size());
  const int32_t id = (int32_t)starts.size() - 1;
  if (id > IMGMAXNAMES || names.size() > (size_t)INT32_MAX / 2) ok = false;
  return id;
}

void ImageOut::number(double a) {
  int32_t w2[2];
  std::memcpy(w2, &a, sizeof a);
  words.push_back(T_NUMBER);
  words.push_back(w2[0]);
  words.push_back(w2[1]);
  big = std::max(big, a);
}

void putimage_(Work& W, MasterRecord& L, const ImageOut& img) {
  rlsimage_(L);
  if (!img.ok || img.words.empty() || img.words.size() > (size_t)INT32_MAX / 2) return;
  int32_t nw = (int32_t)img.words.size(), nn = (int32_t)img.starts.size();
  int32_t nc = std::max<int32_t>(1, (int32_t)img.names.size()), st = 0;
  setblk_(2, nw, W, L, L.IMGBLK, st);
  if (st == 0) setblk_(2, nn, W, L, L.IMGNIX, st);
  if (st == 0) setblk_(1, nc, W, L, L.IMGNAM, st);
  if (st != 0) {
    rlsimage_(L);
    return;
  }
  for (int32_t k = 0; k < (int32_t)img.words.size(); ++k) iput(W, L, L.IMGBLK, k + 1, img.words[(size_t)k]);
  for (int32_t k = 0; k < (int32_t)img.starts.size(); ++k) iput(W, L, L.IMGNIX, k + 1, img.starts[(size_t)k]);
  cputs(W, wbyte(L.START[L.IMGNAM]), img.names.data(), (int64_t)img.names.size());
  L.IMGLEN = (int32_t)img.words.size();
  L.IMGNAMES = (int32_t)img.starts.size() - 1;
  L.IMGBIG = img.big;
}

namespace {
// The characters of image name id: from, to (bytes after the block's start); false when
// there is no such name.
bool namerange(const Work& W, const MasterRecord& L, int32_t id, int32_t& from, int32_t& to) {
  if (id < 1 || id > L.IMGNAMES) return false;
  from = iget(W, L, L.IMGNIX, id);
  to = iget(W, L, L.IMGNIX, id + 1);
  return to >= from;
}
}  // namespace

bool imagetext_(const Work& W, const MasterRecord& L, int32_t id, std::string& text) {
  int32_t from = 0, to = 0;
  if (!namerange(W, L, id, from, to)) return false;
  text.assign((size_t)(to - from), ' ');
  cgets(W, wbyte(L.START[L.IMGNAM]) + from, text.data(), to - from);
  return true;
}

int32_t imagename_(const Work& W, const MasterRecord& L, int32_t id, char* name) {
  std::memset(name, ' ', NAMELEN);
  name[NAMELEN] = 0;
  int32_t from = 0, to = 0;
  if (!namerange(W, L, id, from, to)) return 0;
  const int32_t n = to - from;
  if (n < 1 || n > NAMELEN) return 0;
  cgets(W, wbyte(L.START[L.IMGNAM]) + from, name, n);
  // the scanner starts a name at a letter or "_" and takes name characters after it
  name[0] = kshift_(name[0]);
  if (!((name[0] >= 'A' && name[0] <= 'Z') || name[0] == '_')) return 0;
  for (int32_t k = 1; k < n; ++k)
    if ((name[k] = NAMEUP[(unsigned char)name[k]]) == 0) return 0;
  return n;
}
