#include <gtest/gtest.h>

#include "ui_world.hpp"

namespace wb::test {
namespace {

struct ScaleCase {
  const char* name;
  // A match of 0 scales by width / 1920 and 1 by height / 1080. A 2400 × 1080 screen therefore
  // gives 1.25 at match 0 and 1.0 at match 1.
  float screen_w, screen_h, match;
  float scale;
};

class CanvasScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(CanvasScale, FollowsTheScreenFromTheReferenceResolution) {
  UiWorld u;  // reference 1920 × 1080
  u.ui->set_screen_size(GetParam().screen_w, GetParam().screen_h);
  u.canvas->match = GetParam().match;
  EXPECT_NEAR(u.canvas->scale(), GetParam().scale, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasScale,
    ::testing::Values(ScaleCase{"LandscapeAtReference", 1920, 1080, 0.5f, 1.0f},
                      ScaleCase{"LandscapeLarger", 2560, 1440, 0.5f, 4.0f / 3.0f},
                      ScaleCase{"WideLandscapeByWidth", 2400, 1080, 0.0f, 1.25f},
                      ScaleCase{"WideLandscapeByHeight", 2400, 1080, 1.0f, 1.0f},
                      ScaleCase{"PortraitByWidth", 1080, 1920, 0.0f, 0.5625f},
                      ScaleCase{"PortraitByHeight", 1080, 1920, 1.0f, 1920.0f / 1080.0f},
                      // Half way in log space: sqrt(0.5625 * 1.7778) = 1.
                      ScaleCase{"PortraitBlended", 1080, 1920, 0.5f, 1.0f}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// A corner button (anchored to the bottom-right, 20 reference pixels in) and a panel that
// stretches over the whole canvas, on a landscape and on a portrait phone.
struct Placed {
  UiWorld u;
  Object* corner = nullptr;
  Object* panel = nullptr;
  Object* inner = nullptr;

  Placed() {
    corner = &u.world.create_object("Corner", u.canvas_object);
    UiRect& r = corner->add<UiRect>();
    // y grows downwards, so (1, 1) is the bottom-right corner. With the pivot there too, the
    // negative position moves the whole button inwards.
    r.anchor_min = r.anchor_max = Vec2(1.0f, 1.0f);
    r.pivot = Vec2(1.0f, 1.0f);
    r.position = Vec2(-20.0f, -20.0f);
    r.size = Vec2(200.0f, 100.0f);

    panel = &u.world.create_object("Panel", u.canvas_object);
    UiRect& p = panel->add<UiRect>();
    p.anchor_min = Vec2(0.0f, 0.0f);
    p.anchor_max = Vec2(1.0f, 1.0f);
    // Between separated anchors the size is added to the span they enclose, so a negative size
    // shrinks the panel.
    p.size = Vec2(-40.0f, -40.0f);  // 20 in from every edge

    // Centred in the panel's top half.
    inner = &u.world.create_object("Inner", panel);
    UiRect& i = inner->add<UiRect>();
    i.anchor_min = Vec2(0.0f, 0.0f);
    i.anchor_max = Vec2(1.0f, 0.5f);
    i.size = Vec2(0.0f, 0.0f);
  }
};

TEST(UiRect, AnchorsFollowTheScreenOnALandscapePhone) {
  Placed p;
  p.u.ui->set_screen_size(2400, 1080);
  p.u.canvas->match = 1.0f;  // scale 1
  // The right edge is 2400 - 20 = 2380 and the left edge 2380 - 200 = 2180.
  EXPECT_EQ(screen_rect_of(*p.corner), (Rect{Vec2(2180, 960), Vec2(2380, 1060)}));
  EXPECT_EQ(screen_rect_of(*p.panel), (Rect{Vec2(20, 20), Vec2(2380, 1060)}));
  // The panel is 1040 high, so its top half ends at 20 + 520 = 540.
  EXPECT_EQ(screen_rect_of(*p.inner), (Rect{Vec2(20, 20), Vec2(2380, 540)}));
  EXPECT_EQ(screen_rect_of(*p.u.canvas_object), (Rect{Vec2(0, 0), Vec2(2400, 1080)}));
}

TEST(UiRect, AnchorsAndSizesScaleOnAPortraitPhone) {
  Placed p;
  p.u.ui->set_screen_size(1080, 1920);
  p.u.canvas->match = 0.0f;  // scale 0.5625
  Rect corner = screen_rect_of(*p.corner);
  // Offsets are in reference units: 20 of them become 11.25 pixels here, while the anchor stays on
  // the real screen edge at 1080.
  EXPECT_FLOAT_EQ(corner.max.x, 1080 - 20 * 0.5625f);
  EXPECT_FLOAT_EQ(corner.max.y, 1920 - 20 * 0.5625f);
  EXPECT_FLOAT_EQ(corner.width(), 200 * 0.5625f);
  EXPECT_FLOAT_EQ(corner.height(), 100 * 0.5625f);
  Rect panel = screen_rect_of(*p.panel);
  EXPECT_FLOAT_EQ(panel.min.x, 20 * 0.5625f);
  EXPECT_FLOAT_EQ(panel.max.y, 1920 - 20 * 0.5625f);
}

// A button with its own portrait placement: a wide plate along the bottom in portrait,
// the corner square otherwise. Values the portrait placement leaves out (the pivot here)
// follow the plain ones, and a square screen counts as landscape.
TEST(UiRect, APortraitPlacementReplacesThePlainOneOnlyWhileTheScreenIsTall) {
  Placed p;
  UiRect& r = *p.corner->get<UiRect>();
  r.portrait_anchor_min = r.portrait_anchor_max = Vec2(0.5f, 1.0f);
  r.portrait_position = Vec2(0.0f, -40.0f);
  r.portrait_size = Vec2(800.0f, 200.0f);
  p.u.canvas->match = 0.0f;

  p.u.ui->set_screen_size(1080, 1920);  // scale 0.5625, pivot still the bottom-right corner
  ASSERT_TRUE(p.u.ui->portrait());
  Rect tall = screen_rect_of(*p.corner);
  EXPECT_FLOAT_EQ(tall.max.x, 540);  // the right edge, the pivot, at the anchor
  EXPECT_FLOAT_EQ(tall.max.y, 1920 - 40 * 0.5625f);
  EXPECT_FLOAT_EQ(tall.width(), 800 * 0.5625f);
  EXPECT_FLOAT_EQ(tall.height(), 200 * 0.5625f);
  // The panel has no portrait placement and lays out as before.
  EXPECT_FLOAT_EQ(screen_rect_of(*p.panel).min.x, 20 * 0.5625f);

  for (Vec2 screen : {Vec2(1920, 1080), Vec2(1000, 1000)}) {
    p.u.ui->set_screen_size(screen.x, screen.y);
    p.u.canvas->match = 0.0f;
    float scale = p.u.canvas->scale();
    EXPECT_FALSE(p.u.ui->portrait());
    Rect plain = screen_rect_of(*p.corner);
    EXPECT_FLOAT_EQ(plain.max.x, screen.x - 20 * scale);
    EXPECT_FLOAT_EQ(plain.width(), 200 * scale);
  }
}

TEST(UiRect, AnObjectWithoutARectTakesItsParentsRectangle) {
  Placed p;
  Object& holder = p.u.world.create_object("Holder", p.panel);
  EXPECT_EQ(screen_rect_of(holder), screen_rect_of(*p.panel));
}

}  // namespace
}  // namespace wb::test
