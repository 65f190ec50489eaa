/*
 * Checks that an image's fill stays within 0 to 1 and lands exactly on both ends, whether it is
 * set directly, through its reflected field or in small float steps. Hex colour parsing and
 * formatting are checked too.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ui_world.hpp"

namespace wb::test {
namespace {

struct FillCase {
  float set;
  float expected;
};

class FillClamp : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillClamp, SettingTheFillAmountClampsItExactly) {
  World world;
  Object& o = world.create_object("Bar");
  Image& image = o.add<Image>();
  image.set_fill(GetParam().set);
  EXPECT_EQ(image.fill(), GetParam().expected);
  // Scene files and the runner set it by name and get the same clamping.
  image.set_fill(0.5f);
  // Float to double and back loses nothing, so exact equality holds even for 0.3f. No case expects
  // the 0.5 set above, so a field that did nothing would fail.
  Image::static_type().find_field("fill")->set(image, Value(static_cast<double>(GetParam().set)));
  EXPECT_EQ(image.fill(), GetParam().expected);
}

// NAN needs its own case: it compares false with both bounds, so a plain range check can let it
// through.
INSTANTIATE_TEST_SUITE_P(Values, FillClamp,
                         ::testing::Values(FillCase{-0.5f, 0.0f}, FillCase{1.2f, 1.0f},
                                           FillCase{0.0f, 0.0f}, FillCase{1.0f, 1.0f},
                                           FillCase{0.3f, 0.3f}, FillCase{-1e-7f, 0.0f},
                                           FillCase{1.0000001f, 1.0f}, FillCase{NAN, 0.0f}));

TEST(Fill, SevenHitsOfPointFifteenEmptyAFullBarExactly) {
  World world;
  Object& o = world.create_object("EnemyHealth");
  Image& bar = o.add<Image>();
  bar.set_fill(1.0f);
  for (int hit = 1; hit <= 6; ++hit) {
    bar.set_fill(bar.fill() - 0.15f);
  }
  EXPECT_GT(bar.fill(), 0.0f);  // about 0.1 after six hits
  EXPECT_NEAR(bar.fill(), 0.1f, 1e-5f);
  // The seventh hit would give about -0.05, which clamps to 0.
  bar.set_fill(bar.fill() - 0.15f);
  EXPECT_EQ(bar.fill(), 0.0f);
  bar.set_fill(bar.fill() - 0.15f);
  EXPECT_EQ(bar.fill(), 0.0f);
}

TEST(Fill, ALoadingBarFilledInStepsStopsAtExactlyOne) {
  World world;
  Object& o = world.create_object("Loading");
  Image& bar = o.add<Image>();
  bar.set_fill(0.0f);
  int frames = 0;
  // Each step adds 0.005, so about 200 fill the bar; the 1000 cap ends the loop if 1 is never hit
  // exactly.
  while (bar.fill() != 1.0f && frames < 1000) {
    bar.set_fill(bar.fill() + 0.3f * (1.0f / 60.0f));
    ++frames;
  }
  EXPECT_EQ(bar.fill(), 1.0f);
  EXPECT_NEAR(frames, 200, 1);
}

TEST(Colors, HexStringsRoundTrip) {
  EXPECT_EQ(parse_color("#FF000080"), (Color{1.0f, 0.0f, 0.0f, 128.0f / 255.0f}));
  EXPECT_EQ(parse_color("#00ff00"), (Color{0.0f, 1.0f, 0.0f, 1.0f}));
  EXPECT_EQ(parse_color("00FF00"), std::nullopt);
  EXPECT_EQ(parse_color("#00GG00"), std::nullopt);
  // 0.5 × 255 is 127.5, which rounds up to 128, hex 80.
  EXPECT_EQ(format_color(Color{1.0f, 0.5f, 0.0f, 1.0f}), "#FF8000FF");
}

}  // namespace
}  // namespace wb::test
