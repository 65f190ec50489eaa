/*
 * Pins the conversion between text and real numbers in both directions. Reading accepts a whole
 * text or refuses it and leaves the output as it was; writing gives a short text that reads back
 * as the very same value. The tests cover double and float separately, since each rounds and
 * overflows at its own limits.
 */
#include "engine/core/real_text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace wb::test {
namespace {

struct ReadCase {
  const char* text;
  bool reads;
  // Compared only when the text reads; a refused case has to leave the output alone.
  double value;
};

TEST(RealText, ReadsTheWholeTextAsOneDecimalRealOrNothing) {
  const ReadCase cases[] = {
      {"0", true, 0.0},      {"-2.5", true, -2.5},    {"0.85", true, 0.85},
      {".5", true, 0.5},     {"5.", true, 5.0},       {"1e3", true, 1000.0},
      {"1E-3", true, 0.001}, {"2.5e+2", true, 250.0}, {"1e-320", true, 1e-320},
      {"", false, 0},        {"-", false, 0},         {".", false, 0},
      {"+1", false, 0},      {" 1", false, 0},        {"1 ", false, 0},
      {"0x10", false, 0},    {"1e", false, 0},        {"1e+", false, 0},
      {"1.2.3", false, 0},   {"1,5", false, 0},       {"e5", false, 0},
      {"--1", false, 0},     {"1e400", false, 0},     {"nan()x", false, 0},
  };
  for (const ReadCase& c : cases) {
    // No case holds this value, so finding it afterwards proves that a refused read wrote nothing.
    double out = -7.0;
    EXPECT_EQ(read_real(c.text, out), c.reads) << c.text;
    EXPECT_EQ(out, c.reads ? c.value : -7.0) << c.text;
  }
  double out = 0;
  ASSERT_TRUE(read_real("-inf", out));
  EXPECT_EQ(out, -std::numeric_limits<double>::infinity());
  ASSERT_TRUE(read_real("Infinity", out));
  EXPECT_TRUE(std::isinf(out));
  ASSERT_TRUE(read_real("nan", out));
  EXPECT_TRUE(std::isnan(out));
}

TEST(RealText, AFloatRoundsOnceToTheNearestFloatAndRefusesWhatItCannotHold) {
  float out = 0;
  ASSERT_TRUE(read_real("0.1", out));
  EXPECT_EQ(out, 0.1f);
  // Between two floats: read straight to float, not through double (which would round twice).
  ASSERT_TRUE(read_real("1.00000005960464477539062500000000001", out));
  // The text lies just above the midpoint between 1 and the next float. A double would drop the
  // tail and land on the midpoint, which then rounds to the even neighbour, 1.
  EXPECT_EQ(out, std::nextafter(1.0f, 2.0f));
  // The largest float is about 3.4e38, so this overflows and is refused, not turned into infinity.
  EXPECT_FALSE(read_real("1e39", out));
}

TEST(RealText, TheShortestTextReadsBackAsTheSameValue) {
  const double doubles[] = {
      0.0,       -0.0, 0.1, 2.5, -3.0, 1e20, 1.0 / 3.0, 5e-324, std::numeric_limits<double>::max(),
      123456.789};
  for (double v : doubles) {
    const std::string text = shortest_text(v);
    double back = 0;
    ASSERT_TRUE(read_real(text, back)) << text;
    EXPECT_EQ(back, v) << text;
    // Zero and negative zero compare equal, so the sign needs a check of its own.
    EXPECT_EQ(std::signbit(back), std::signbit(v)) << text;
  }
  EXPECT_EQ(shortest_text(0.1), "0.1");
  EXPECT_EQ(shortest_text(2.5), "2.5");
  // The float has its own shortest text; widened to double first, the same value would need many
  // more digits.
  EXPECT_EQ(shortest_text(0.1f), "0.1");
  const float floats[] = {0.1f, 1.0f / 3.0f, 16.6667f, -1e-30f, 3.4e38f};
  for (float v : floats) {
    float back = 0;
    ASSERT_TRUE(read_real(shortest_text(v), back)) << shortest_text(v);
    EXPECT_EQ(back, v) << shortest_text(v);
  }
}

}  // namespace
}  // namespace wb::test
