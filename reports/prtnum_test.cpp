// The number text of the MPS import's model text: whole numbers as themselves up to 12
// digits, 12 significant digits in fixed form from 0.1 up, the E form beyond; a number that
// needs more digits to read back as itself gets them, so that the text states the file's model.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "reports/exchange.h"

namespace {

TEST(ImportNumbers, TextOfEachMagnitude) {
  struct Case {
    double v;
    const char* text;
  } cases[] = {
      {0.0, "0"},
      {1.0, "1"},
      {7.0, "7"},
      {10.0, "10"},
      {1000.0, "1000"},
      {123456789012.0, "123456789012"},
      {999999999999.0, "999999999999"},
      {1e12, "0.1E+13"},
      {1234567890123.0, "0.1234567890123E+13"},
      {0.5, "0.5"},
      {1.5, "1.5"},
      {2.25, "2.25"},
      {0.1, "0.1"},
      {0.05, "0.5E-01"},
      {123.456, "123.456"},
      {1.0 / 3.0, "0.3333333333333333"},
      {999999999999.5, "999999999999.5"},
      {-3.0, "-3"},
      {-0.25, "-0.25"},
      // more than 12 digits: as many as read back as the number, never rounded to 12 (which
      // would turn -15799999.999997 into -15800000 and the model with it)
      {1234567890125.0, "0.1234567890125E+13"},
      {1234567890135.0, "0.1234567890135E+13"},
      {9.9999999999996, "9.9999999999996"},
      {0.099999999999996, "0.99999999999996E-01"},
      {0.000123456789012345, "0.123456789012345E-03"},
      {15799999.999997, "15799999.999997"},
      {2.5638146325945854e-06, "0.25638146325945854E-05"},
      {0.1 + 0.2, "0.30000000000000004"},
      {2.5e-7, "0.25E-06"},
      {1e-300, "0.1E-299"},
      {1e100, "0.1E+101"},
      // a subnormal keeps its twelve digits although fewer would read back as it
      {4.9406564584124654e-324, "0.494065645841E-323"},
      {31.09, "31.09"},
      {-0.0625, "-0.625E-01"},
  };
  for (const Case& c : cases) EXPECT_EQ(prtnum_(c.v), c.text) << c.v;
}

// Every finite magnitude reads back as itself from its text (the model text is compiled with
// correctly rounded reading): powers of ten and their neighbours, thirds, and a spread of
// pseudo-random doubles over the whole range.
TEST(ImportNumbers, EveryTextReadsBackAsItsNumber) {
  auto readback = [](double v) {
    std::string t = prtnum_(v);
    double r = 0.0;
    std::from_chars(t.data(), t.data() + t.size(), r);
    return r;
  };
  std::vector<double> vs;
  for (int e = -300; e <= 300; e += 7) {
    const double p = std::pow(10.0, e);
    vs.insert(vs.end(), {p, std::nextafter(p, 0.0), std::nextafter(p, HUGE_VAL), p / 3.0, 2.0 * p / 3.0});
  }
  uint64_t x = 88172645463325252ull;
  for (int k = 0; k < 20000; ++k) {
    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
    double v;
    const uint64_t bits = ((1 + (x >> 52) % 0x7fe) << 52) | (x & 0xfffffffffffffull);  // normal, positive
    std::memcpy(&v, &bits, 8);
    vs.push_back(v);
  }
  for (double v : vs) ASSERT_EQ(readback(v), v) << prtnum_(v);
}

}  // namespace
