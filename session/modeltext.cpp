// Model text entry (MODEL, EXT, the row-syntax and one-line commands, HMODEL), listing
// (LOOK, SAVE), deletion (DEL) and the saved copies that tell whether the text changed.
#include "session/modeltext.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "store/io.h"
#include "store/store.h"
#include "store/upcalls.h"

namespace {

constexpr int32_t MAXLINES = 2147483639;   // most lines a model may have
constexpr int32_t MAXCHARS = 1073741820;   // the text stays below this many characters
constexpr int32_t LINEBUF = 232;  // a model line as read: MAXLIN + 16 characters and more
// an output line of a listing: a blank, two blanks, ten digits and "]", a stored line of
// up to 200 characters and the two characters the scrambled form adds (and some slack)
constexpr int32_t OUTBUF = 1 + 2 + 10 + 1 + 200 + 2 + 8;

// Used characters of the stored text.
int32_t used(const Work& W, const MasterRecord& L) { return lixget(W, L, L.MODLINES + 1) - 1; }

// Resizes a block to count elements; the count it now holds is written back, also when
// the store could give only part of the growth (the result is then false).
bool resize(Work& W, MasterRecord& L, int32_t type, int32_t& handle, int32_t& cap, int32_t count) {
  int32_t c = count < 1 ? 1 : count, st = 0;
  setblk_(type, c, W, L, handle, st);
  if (st == 1) cap = c;
  if (st != 0) return false;
  cap = c;
  return true;
}

// Makes room for one more line of up to n characters: the line blocks keep more than two
// entries free, the text block more than MAXLIN (and n) characters. Blocks grow by
// doubling; when the store cannot hold that, they grow by what it can give.
bool makeroom(Work& W, MasterRecord& L, int32_t n) {
  int32_t need = n > L.MAXLIN ? n : L.MAXLIN;
  if (L.LINECAP - L.MODLINES <= 2) {
    int32_t cap = L.LINECAP < 4 ? 4 : L.LINECAP, c1 = L.LINECAP, c2 = L.LINECAP;
    idoub_(cap);
    if (cap <= L.LINECAP || !resize(W, L, 2, L.LINEIX, c1, cap) || !resize(W, L, 2, L.LINEMAP, c2, cap)) {
      // the text block gives back its free part, and the line blocks take one more line
      int32_t keep = used(W, L) + need + 1;
      if (keep < L.TEXTCAP) resize(W, L, 1, L.TEXTBLK, L.TEXTCAP, keep);
      cap = L.MODLINES + 3;
      bool ok = resize(W, L, 2, L.LINEIX, c1, cap) && resize(W, L, 2, L.LINEMAP, c2, cap);
      L.LINECAP = c1 < c2 ? c1 : c2;
      if (!ok) return false;
    }
    L.LINECAP = c1 < c2 ? c1 : c2;
  }
  while ((int64_t)L.TEXTCAP - used(W, L) <= need) {
    int32_t cap = L.TEXTCAP < 8 ? 8 : L.TEXTCAP;
    idoub_(cap);
    if (cap <= L.TEXTCAP) return false;
    if (!resize(W, L, 1, L.TEXTBLK, L.TEXTCAP, cap)) return (int64_t)L.TEXTCAP - used(W, L) > need;
  }
  return true;
}

// Stores one line after the last; messages 1 and 2 refuse it, message 0 when no room.
bool storeline(Work& W, MasterRecord& L, const char* s, int32_t n) {
  if (L.MODLINES >= MAXLINES) {
    errmsh_(W, L, 1);
    return false;
  }
  int32_t u = used(W, L);
  if ((int64_t)u + n >= MAXCHARS) {
    errmsh_(W, L, 2);
    return false;
  }
  if (!makeroom(W, L, n)) {
    errmsh_(W, L, 0);
    return false;
  }
  for (int32_t i = 0; i < n; ++i) txtput(W, L, u + 1 + i, s[i]);
  lixput(W, L, L.MODLINES + 2, u + 1 + n);
  if (L.LINEMAP > 0) wput(W, (int64_t)L.START[L.LINEMAP] + L.MODLINES, 0);
  ++L.MODLINES;
  return true;
}

// True when the line is the end keyword: E, N, D in either case, blanks between the
// letters allowed, nothing else; the three letters as typed go to endkw.
bool isend(const char* s, int32_t n, char* endkw) {
  int32_t k = 0;
  const char* want = "END";
  for (int32_t i = 0; i < n; ++i) {
    if (s[i] == ' ') continue;
    if (k >= 3) return false;
    char c = s[i];
    char u = (c >= 'a' && c <= 'z') ? (char)(c - 32) : c;
    if (u != want[k]) return false;
    endkw[k++] = c;
  }
  return k == 3;
}

// Digits of n.
int32_t ndigits(int32_t n) {
  int32_t d = 1;
  while (n >= 10) {
    n /= 10;
    ++d;
  }
  return d;
}

// After a line could not be stored: the rest of the entry, up to the end keyword or the
// end of input, is read and dropped, so that no model line is taken as a command.
void skiprest(MasterRecord& L) {
  char line[LINEBUF], endkw[3];
  for (;;) {
    int32_t pos = 0, len = 0;
    gettxt_(L, L.PROMPT1, 1, line, L.MAXLIN, pos, len, 0);
    if (len <= 0 && L.INPEOF == 1) return;
    if (len > 0 && isend(line, len > 200 ? 200 : len, endkw)) return;
  }
}

}  // namespace

// Characters of the stored text (0 with no model).
int32_t textlen_(const Work& W, const MasterRecord& L) {
  if (!hasmodel_(L)) return 0;
  int32_t e = lixget(W, L, L.MODLINES + 1);
  return e > 0 ? e - 1 : 0;
}

void rlsimage_(MasterRecord& L) {
  rlsblk_(L, L.IMGBLK);
  rlsblk_(L, L.IMGNAM);
  rlsblk_(L, L.IMGNIX);
  rlsblk_(L, L.IMGCPY);
  L.IMGLEN = L.IMGNAMES = L.IMGTXT = 0;
  L.IMGBIG = 0.0;
}

void txtforget_(MasterRecord& L) {
  L.MODLINES = 0;
  L.TEXTBLK = L.LINEIX = L.LINEMAP = 0;
  L.TEXTCAP = L.LINECAP = 0;
  L.GENCPY = L.GENLEN = L.SOLCPY = L.SOLLEN = L.SOLSHR = 0;
  L.TXTDGN = -1;
  L.IMPVARS = L.IMPROWS = 0;
  L.IMGBLK = L.IMGNAM = L.IMGNIX = L.IMGCPY = L.IMGLEN = L.IMGNAMES = L.IMGTXT = 0;
  L.APIBLK = L.APICNT = 0;
  L.TITLBLK = L.TITLEN = 0;
  if (upcalls_().rdrforget) upcalls_().rdrforget(L);
}

void cuttxt_(Work& W, MasterRecord& L, int32_t& status) {
  status = 0;
  if (L.TEXTBLK <= 0 || L.LINEIX <= 0 || L.LINEMAP <= 0) return;
  int32_t c1 = 0, c2 = 0;
  if (!resize(W, L, 1, L.TEXTBLK, L.TEXTCAP, used(W, L)) || !resize(W, L, 2, L.LINEIX, c1, L.MODLINES + 2) ||
      !resize(W, L, 2, L.LINEMAP, c2, L.MODLINES + 2))
    status = 2;
  if (c1 > 0 && c2 > 0) L.LINECAP = c1 < c2 ? c1 : c2;
}

void getmod_(int32_t mode, Work& W, MasterRecord& L, int32_t hidden, int32_t keylen, int32_t syntax,
             int32_t oneline, char* key) {
  addresethook_(L, txtforget_);
  if (mode == 1) hidden = 0;  // scrambled text always starts a new model: appended lines are clear
  L.SYNTAX = syntax;
  rlsblk_(L, L.TITLBLK);
  L.TITLEN = 0;
  if (!(mode == 1 && hasmodel_(L))) {
    recovr_(W, L);
    // the generated model is gone with it: the copy of the text it was made from goes too,
    // so the next solve generates anew even when the same text is typed again
    rlsgen_(L);
    L.IMPVARS = L.IMPROWS = 0;
    rlsimage_(L);
    L.MODLINES = 0;
    rlsblk_(L, L.TEXTBLK);
    rlsblk_(L, L.LINEIX);
    rlsblk_(L, L.LINEMAP);
    L.TEXTCAP = L.LINECAP = 0;
    int32_t c1 = 0, c2 = 0;
    if (!resize(W, L, 1, L.TEXTBLK, L.TEXTCAP, 512) || !resize(W, L, 2, L.LINEIX, c1, 32) ||
        !resize(W, L, 2, L.LINEMAP, c2, 32)) {
      rlsblk_(L, L.TEXTBLK);
      rlsblk_(L, L.LINEIX);
      rlsblk_(L, L.LINEMAP);
      L.TEXTCAP = L.LINECAP = 0;
      errmsh_(W, L, 0);
      return;
    }
    L.LINECAP = c1 < c2 ? c1 : c2;
    lixput(W, L, 1, 1);
  }
  char endkw[3] = {'E', 'N', 'D'};
  bool ended = false;
  int32_t st = 0;
  if ((mode != 1 && L.LINCUR >= 1 && L.LINCUR <= L.LINEND) || oneline) {
    int32_t n = L.LINEND < 0 ? 0 : (L.LINEND > 200 ? 200 : L.LINEND);
    storeline(W, L, L.LINRAW, n);
    if (oneline) {
      cuttxt_(W, L, st);
      if (st != 0) errmsh_(W, L, 0);
      return;
    }
  }
  char line[LINEBUF];
  std::memset(line, ' ', sizeof line);
  int32_t chain = 0, nscr = 0;
  int32_t rowform = -1;  // hidden entry: 1 when its first line came without a number prefix
  for (;;) {
    int32_t pos = 0, len = 0;
    gettxt_(L, L.PROMPT1, 1, line, L.MAXLIN, pos, len, 0);
    bool cut = L.INPLOST == 1;
    if (len <= 0) {
      if (cut) errmsh_(W, L, 3);
      if (L.INPEOF == 1) break;  // no more input: the entry ends
      if (!storeline(W, L, line, 0)) break;
      continue;
    }
    if (isend(line, len, endkw)) {
      ended = true;
      break;
    }
    const char* s = line;
    int32_t n = len;
    if (hidden == 1) {
      if (len < 2) continue;
      ++nscr;
      int32_t k = 0;
      ldkryp_(reinterpret_cast<unsigned char*>(line), len, chain, k, nscr);
      n = len - 2;
      if (nscr >= 2 && keylen > 0 && key) key[(nscr - 2) % keylen] = (char)k;
      while (n > 0 && line[n - 1] == ' ') --n;
      if (n <= 0) continue;
    }
    // a listing's line number prefix is dropped
    int32_t i = 0;
    while (i < n && s[i] == ' ') ++i;
    int32_t j = i;
    while (j < n && s[j] >= '0' && s[j] <= '9') ++j;
    if (hidden == 1 && rowform < 0) rowform = (j < n && s[j] == ']') ? 0 : 1;
    if (rowform == 1 && n > 0 && s[0] == ' ') {  // the blank the listing puts before each line
      ++s;
      --n;
    }
    if (j < n && s[j] == ']') {
      s += j + 1;
      n -= j + 1;
      int32_t m = n;
      while (m > 0 && s[m - 1] == ' ') --m;
      if (m == 0) n = 0;
    }
    // the limit holds for the line itself, not for a listing's prefix before it
    int32_t maxlin = L.MAXLIN < 200 ? (L.MAXLIN < 0 ? 0 : L.MAXLIN) : 200;
    if (int32_t bad = ctlbyte_(L, s, n); bad > 0) {
      ctlrefuse_(L, s[bad - 1]);
      continue;
    }
    if (n > maxlin) {
      n = maxlin;
      cut = true;
    }
    if (cut) errmsh_(W, L, 3);
    if (!storeline(W, L, s, n)) {
      skiprest(L);
      break;
    }
  }
  if (ended && L.SYNTAX == 1 && mode != 1) storeline(W, L, endkw, 3);
  // a hidden row-syntax model is saved without line numbers (and with its own END line)
  if (rowform == 1) L.SYNTAX = 1;
  cuttxt_(W, L, st);
  if (st != 0) errmsh_(W, L, 0);
}

void prtlnm_(MasterRecord&, int32_t line, int32_t width, char* out, int32_t) {
  std::string d = std::to_string(line);
  int32_t k = 0;
  for (int32_t i = (int32_t)d.size(); i < width; ++i) out[k++] = ' ';
  for (char c : d) out[k++] = c;
  out[k] = ']';
}

namespace {
// Lists lines first..last on unit; hidden 1 writes the scrambled form. With whole set (a
// file) every line is written as it is, however long; otherwise a line that does not fit
// the width gets message 113 and ends the listing. False when the listing stopped short
// or a write failed.
bool listing(Work& W, MasterRecord& L, int32_t unit, int32_t first, int32_t last, int32_t hidden,
             const char* key, int32_t heading, bool whole) {
  if (!hasmodel_(L)) return true;
  if (first < 1) first = 1;
  if (last > L.MODLINES) last = L.MODLINES;
  if (first > last) return true;
  bool ok = true;
  // one output line: cut to the width on a listing, whole in a file; trailing blanks dropped
  auto put = [&](const unsigned char* t, int32_t n) {
    const char* c = reinterpret_cast<const char*>(t);
    if (!whole) {
      if (lprint_(L, unit, c, n) < 0) ok = false;
      return;
    }
    while (n > 1 && c[n - 1] == ' ') --n;
    if (FWRITELN_(c, n < 1 ? 1 : n, unit) < 0) ok = false;
  };
  // the hidden form always has its heading and end line: only HMODEL can read it back
  bool head = (L.SYNTAX != 1 || hidden == 1) && (heading != 0 || (first == 1 && last == L.MODLINES));
  const unsigned char* mtitle = reinterpret_cast<const unsigned char*>(hidden == 1 ? " HMODEL:" : " MODEL:");
  if (head) put(mtitle, hidden == 1 ? 8 : 7);
  int32_t width = ndigits(last);
  int32_t prefix = L.SYNTAX == 1 ? 0 : width + 3;
  int32_t room = L.LINLEN - (hidden == 1 ? 2 : 0);
  int32_t chain = 0, nscr = 0, seed = 0;
  if (hidden == 1) seed = (int32_t)((int64_t)(100.0 * cpusec_()) % 225) + 30;
  unsigned char buf[OUTBUF];
  // scrambles one output line (held in buf, n characters) and prints it
  auto emit = [&](int32_t n) {
    if (hidden == 1) {
      std::memset(buf + n, ' ', sizeof buf - (size_t)n);
      ++nscr;
      int32_t k = nscr == 1 ? seed : (unsigned char)key[(nscr - 2) % 8];
      while (n > 0 && buf[n - 1] == ' ') --n;
      lkrypt_(buf, k, chain, nscr, n);
      n += 2;
    }
    put(buf, n);
  };
  for (int32_t k = first; k <= last && ok; ++k) {
    int32_t a = lixget(W, L, k), b = lixget(W, L, k + 1);
    int32_t n = b - a;
    if ((!whole && prefix + n >= room) || 1 + prefix + n + 2 > OUTBUF) {
      L.ERRARG = k;
      errmsh_(W, L, 113);
      return false;
    }
    int32_t m = 0;
    // a clear row-syntax line goes to a file as it is: the listing's blank before it would
    // be read back as part of the line
    if (!(whole && L.SYNTAX == 1 && hidden != 1)) buf[m++] = ' ';
    if (L.SYNTAX != 1) {
      buf[m++] = ' ';
      buf[m++] = ' ';
      prtlnm_(L, k, width, reinterpret_cast<char*>(buf) + m, 1);
      m += width + 1;
    }
    for (int32_t p = a; p < b; ++p) buf[m++] = (unsigned char)txtget(W, L, p);
    emit(m);
  }
  if (!ok || !head) return ok;
  if (hidden == 1)
    while (nscr < 9) {
      buf[0] = ' ';
      emit(1);
    }
  put(reinterpret_cast<const unsigned char*>(" END"), 4);
  return ok;
}
}  // namespace

void look2_(Work& W, MasterRecord& L, int32_t first, int32_t last, int32_t hidden, const char* key,
            int32_t heading) {
  listing(W, L, L.OUTUNIT, first, last, hidden, key, heading, false);
}

int32_t save2_(Work& W, MasterRecord& L, int32_t unit, int32_t hidden, const char* key) {
  return listing(W, L, unit, 1, L.MODLINES, hidden, key, 0, true) ? 0 : 1;
}

void deline_(Work& W, MasterRecord& L, int32_t first, int32_t last) {
  if (!hasmodel_(L)) return;
  if (first < 1) first = 1;
  if (last > L.MODLINES) last = L.MODLINES;
  if (first > last) return;
  if (last < L.MODLINES) {
    int32_t to = lixget(W, L, first), from = lixget(W, L, last + 1), end = lixget(W, L, L.MODLINES + 1);
    for (int32_t p = from; p < end; ++p) txtput(W, L, to + (p - from), txtget(W, L, p));
    int32_t gone = last - first + 1, shift = from - to;
    for (int32_t k = first + 1; k <= L.MODLINES - gone + 1; ++k) lixput(W, L, k, lixget(W, L, k + gone) - shift);
    if (L.LINEMAP > 0)
      for (int32_t k = first; k <= L.MODLINES - gone; ++k)
        wput(W, (int64_t)L.START[L.LINEMAP] + k - 1, wget(W, (int64_t)L.START[L.LINEMAP] + k - 1 + gone));
    L.MODLINES -= gone;
  } else {
    L.MODLINES = first - 1;
  }
  int32_t st = 0;
  cuttxt_(W, L, st);
}

namespace {

// The 128-bit digest of the text as it stands: its characters, then its line count and each
// line's end, so that a line break moved within the same characters is a change. Two lanes
// of 64 bits take each word of 8 bytes, each by a step that is one-to-one in the lane for
// a given word (an xor or add, a rotation, a multiply by an odd number): texts that differ
// in one word always differ in both lanes, and an accidental match of two texts takes a
// difference that cancels in both, a chance of about 1 in 2^128. A finaliser mixes every bit
// of both lanes into the digest.
struct Digest {
  uint64_t a = 0x9e3779b97f4a7c15ull, b = 0xc2b2ae3d27d4eb4full;
  uint64_t count = 0;
  unsigned char tail[8] = {};
  int ntail = 0;
  static uint64_t mix(uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ull;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebull;
    return x ^ (x >> 31);
  }
  void word(uint64_t w) {
    a = (a ^ w) * 0x9e3779b97f4a7c15ull;
    b += w;
    b = (b << 27 | b >> 37) * 0xc2b2ae3d27d4eb4full;
  }
  void bytes(const unsigned char* p, size_t n) {
    count += n;
    // whole words straight from the buffer (only digests of one run are ever compared, so
    // the machine's byte order is the digest's)
    for (; ntail == 0 && n >= 8; p += 8, n -= 8) {
      uint64_t w;
      std::memcpy(&w, p, 8);
      word(w);
    }
    while (n > 0) {
      tail[ntail++] = *p++;
      --n;
      if (ntail == 8) {
        uint64_t w;
        std::memcpy(&w, tail, 8);
        word(w);
        ntail = 0;
      }
    }
  }
  void number(uint32_t v) {
    const unsigned char q[4] = {(unsigned char)v, (unsigned char)(v >> 8), (unsigned char)(v >> 16),
                                (unsigned char)(v >> 24)};
    bytes(q, 4);
  }
  void finish(uint32_t out[4]) {
    uint64_t w = 0;
    std::memcpy(&w, tail, (size_t)ntail);
    word(w ^ (uint64_t)ntail << 56);
    word(count);
    const uint64_t x = mix(a ^ mix(b)), y = mix(b + mix(x));
    out[0] = (uint32_t)x, out[1] = (uint32_t)(x >> 32), out[2] = (uint32_t)y, out[3] = (uint32_t)(y >> 32);
  }
};

// The digest of the stored text (n characters) and its line index.
void textdigest(const Work& W, const MasterRecord& L, int32_t n, uint32_t out[4]) {
  Digest d;
  const int64_t from = wbyte(L.START[L.TEXTBLK]);
  unsigned char buf[4096];
  for (int64_t i = 0; i < n; i += (int64_t)sizeof buf) {
    const int64_t k = std::min<int64_t>((int64_t)sizeof buf, n - i);
    cgets(W, from + i, reinterpret_cast<char*>(buf), k);
    d.bytes(buf, (size_t)k);
  }
  for (int32_t k = 0; k <= L.MODLINES; ++k) d.number((uint32_t)(k == 0 ? L.MODLINES : lixget(W, L, k + 1)));
  d.finish(out);
}

constexpr int32_t DIGESTWORDS = 4;

// The text's digest, taken once while the text is held (holdtext_) and kept for that while.
void heldigest(const Work& W, MasterRecord& L, int32_t n, uint32_t out[DIGESTWORDS]) {
  if (L.TXTHOLD && L.TXTDGN == n) {
    for (int32_t k = 0; k < DIGESTWORDS; ++k) out[k] = L.TXTDG[k];
    return;
  }
  textdigest(W, L, n, out);
  if (!L.TXTHOLD) return;
  for (int32_t k = 0; k < DIGESTWORDS; ++k) L.TXTDG[k] = out[k];
  L.TXTDGN = n;
}

}  // namespace

void savmod_(Work& W, MasterRecord& L, int32_t& handle, int32_t& length) {
  addresethook_(L, txtforget_);
  int32_t n = textlen_(W, L);
  if (L.MODLINES <= 0 || n < 0) {
    length = 0;
    rlsblk_(L, handle);
    return;
  }
  int32_t c = 4 * DIGESTWORDS, st = 0;
  setblk_(1, c, W, L, handle, st);
  if (st != 0) {
    length = 0;
    rlsblk_(L, handle);
    return;
  }
  uint32_t dg[DIGESTWORDS];
  heldigest(W, L, n, dg);
  for (int32_t k = 0; k < DIGESTWORDS; ++k) wput(W, (int64_t)L.START[handle] + k, (int32_t)dg[k]);
  length = n;
}

int32_t compare_(const Work& W, MasterRecord& L, int32_t handle, int32_t length) {
  if (handle <= 0 || L.START[handle] < 1 || L.MODLINES <= 0) return QFALSE;
  if (length != textlen_(W, L)) return QFALSE;
  if (L.LEN[handle] < DIGESTWORDS) return QFALSE;
  uint32_t dg[DIGESTWORDS];
  heldigest(W, L, length, dg);
  for (int32_t k = 0; k < DIGESTWORDS; ++k)
    if ((uint32_t)wget(W, (int64_t)L.START[handle] + k) != dg[k]) return QFALSE;
  return QTRUE;
}

void holdtext_(MasterRecord& L, bool on) {
  L.TXTHOLD = on ? 1 : 0;
  L.TXTDGN = -1;
}

int32_t tstopt_(Work& W, MasterRecord& L) {
  if (!qtest(L.HAVESOL)) return QFALSE;
  int32_t s = L.MODSTAT;
  if (s != 1 && s != 5 && s != 8 && s != 10) return QFALSE;  // OPTIMAL, FEASIBLE, LOCAL_OPTIMAL, CUTOFF
  return compare_(W, L, L.SOLSHR ? L.GENCPY : L.SOLCPY, L.SOLLEN);
}

void savsol_(Work& W, MasterRecord& L) {
  if (L.GENCPY > 0 && qtest(compare_(W, L, L.GENCPY, L.GENLEN))) {
    rlsblk_(L, L.SOLCPY);
    L.SOLSHR = 1;
    L.SOLLEN = L.GENLEN;
    return;
  }
  L.SOLSHR = 0;
  savmod_(W, L, L.SOLCPY, L.SOLLEN);
}

void rlssol_(MasterRecord& L) {
  rlsblk_(L, L.SOLCPY);
  L.SOLLEN = L.SOLSHR = 0;
}

void rlsgen_(MasterRecord& L) {
  if (L.SOLSHR && L.GENCPY > 0) {
    L.SOLCPY = L.GENCPY;  // the block is the solution's alone now
    L.GENCPY = 0;
  } else {
    rlsblk_(L, L.GENCPY);
  }
  L.SOLSHR = 0;
  L.GENLEN = 0;
}
