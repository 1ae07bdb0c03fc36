#include "store/work.h"
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

TEST(Work, RealsAndCharactersRoundTrip) {
  Work a;
  a.w.assign(9, 0);
  dput(a, 3, -1e307);
  EXPECT_EQ(dget(a, 3), -1e307);
  cput(a, wbyte(2) + 1, 'Q');
  EXPECT_EQ(cget(a, 6), 'Q');
  wput(a, 8, 42);
  EXPECT_EQ(wget(a, 8), 42);
}

// A fresh array of a large page or more starts on a large-page boundary, whatever the
// system's placement; every size is zero and writable from its first word to its last,
// and is released and taken again cleanly.
TEST(Work, LargeArraysStartOnALargePage) {
  constexpr size_t kLarge = size_t(2) << 20;
  const size_t words[] = {16, 1 << 14, kLarge / 4 - 1, kLarge / 4, kLarge / 4 + 1, (size_t(32) << 18) + 1};
  for (int round = 0; round < 2; ++round) {
    for (size_t n : words) {
      SCOPED_TRACE(n);
      Words w;
      w.fresh(n);
      ASSERT_EQ(w.size(), n);
      if (n * 4 >= kLarge) {
        EXPECT_EQ(reinterpret_cast<uintptr_t>(w.data()) % kLarge, 0u);
      }
      EXPECT_EQ(w[0], 0);
      EXPECT_EQ(w[n - 1], 0);
      w[0] = 7;
      w[n - 1] = 9;
      EXPECT_EQ(w[0] + w[n - 1], 16);
    }
  }
}

namespace {
// The VmFlags line of the mapping that holds address p, from /proc/self/smaps; empty when
// the system does not show it.
std::string vmflags(const void* p) {
  std::ifstream in("/proc/self/smaps");
  const uintptr_t a = reinterpret_cast<uintptr_t>(p);
  std::string line;
  bool inside = false;
  while (std::getline(in, line)) {
    unsigned long lo = 0, hi = 0;
    if (std::sscanf(line.c_str(), "%lx-%lx ", &lo, &hi) == 2 && line.find('-') < line.find(' ')) {
      inside = a >= lo && a < hi;
    } else if (inside && line.rfind("VmFlags:", 0) == 0) {
      return line + " ";
    }
  }
  return "";
}
}  // namespace

// A mapped array asks for large pages from the start; a long step takes the request back
// over the whole array, and it is asked for again afterwards.
TEST(Work, LargePagesTakenBackAndAskedAgain) {
  if (!std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled")) GTEST_SKIP() << "no large pages here";
  Words w;
  w.fresh((size_t(6) << 20) / 4);
  w[0] = 1;
  const int32_t* last = w.data() + w.size() - 1;
  ASSERT_NE(vmflags(w.data()).find(" hg "), std::string::npos) << vmflags(w.data());
  w.largepages(false);
  for (const int32_t* p : {static_cast<const int32_t*>(w.data()), last}) {
    EXPECT_NE(vmflags(p).find(" nh "), std::string::npos) << vmflags(p);
    EXPECT_EQ(vmflags(p).find(" hg "), std::string::npos) << vmflags(p);
  }
  w.largepages(true);
  for (const int32_t* p : {static_cast<const int32_t*>(w.data()), last}) {
    EXPECT_NE(vmflags(p).find(" hg "), std::string::npos) << vmflags(p);
  }
  EXPECT_EQ(w[0], 1);
}
