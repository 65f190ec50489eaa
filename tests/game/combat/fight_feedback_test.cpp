// The fight's warnings: a bite flashes the screen's edges, shakes the health bar, is heard
// and felt, once as it begins and again while it goes on; a creature closing in is marked
// on the screen or pointed to from its edge; a hurt enemy shows the damage.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/audio.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/elements.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/visual/camera.hpp"
#include "game/combat/FightFeedback.hpp"
#include "game/combat/Threat.hpp"
#include "game/combat/enemyhealth.hpp"
#include "tests/game/combat/combat_world.hpp"

namespace game {
namespace {

constexpr float kWidth = 1280.0f;
constexpr float kHeight = 720.0f;

// A level's screen with the warnings' pictures, a camera at (0, 3, -6) looking along +Z,
// the player at the origin, a wolf that bites (a Threat) and a goat that can be hurt.
class Warnings : public test::CombatWorld {
 protected:
  Warnings() {
    with_controller = false;
    world.add_system(std::make_unique<wb::Audio>());
    auto& ui = static_cast<wb::UiSystem&>(world.add_system(std::make_unique<wb::UiSystem>(world)));
    ui.set_screen_size(kWidth, kHeight);
    build = [](wb::World& w) {
      wb::Object& eye = w.create_object("Camera");
      eye.transform().set_position({0, 3, -6});
      eye.add<wb::Camera>();
      w.create_object("Player").set_tag("Player");
      wb::Object& wolf = w.create_object("Wolf");
      wolf.transform().set_position({0, 0, 30});
      wolf.add<Threat>();
      wb::Object& goat = w.create_object("Goat");
      goat.transform().set_position({0, 0, 5});
      auto& health = goat.add<enemyhealth>();
      health.enemy_health = &w.create_object("GoatBar", &goat).add<wb::Image>();

      wb::Object& hud = w.create_object("HUD");
      hud.add<wb::Canvas>();
      auto& feedback = hud.add<FightFeedback>();
      const auto picture = [&](const std::string& name) -> wb::Image& {
        wb::Object& o = w.create_object(name, &hud);
        auto& rect = o.add<wb::UiRect>();
        rect.anchor_min = rect.anchor_max = wb::Vec2(0.0f);
        return o.add<wb::Image>();
      };
      wb::Image& bar = picture("Health");
      feedback.health = &bar;
      feedback.health_bar = bar.object().get<wb::UiRect>();
      feedback.edges = {&picture("Edge")};
      feedback.arrows = {&picture("Arrow")};
      feedback.marks = {&picture("Mark")};
      wb::Image& hit = picture("Hit");
      w.create_object("Damage", &hit.object()).add<wb::Text>();
      feedback.hits = {&hit};
    };
  }
  wb::Object& find(const char* path) { return *world.find_path(path); }
  wb::Image& image(const char* path) { return *find(path).get<wb::Image>(); }
  wb::Vec2 at(const char* path) { return wb::screen_rect_of(find(path)).center(); }
  // Drains the player's health bar a little this frame, as a bite does.
  void bite() {
    wb::Image& bar = image("/HUD/Health");
    bar.set_fill(bar.fill() - 0.005f);
    frame();
  }
};

TEST_F(Warnings, ABiteFlashesShakesIsHeardAndFeltAsItBeginsAndWhileItGoesOn) {
  start();
  wb::LogCapture log;
  const wb::Vec2 rest = find("/HUD/Health").get<wb::UiRect>()->position;
  bite();
  EXPECT_GT(image("/HUD/Edge").color.a, 0.5f) << "the edges flash red";
  bite();
  EXPECT_NE(find("/HUD/Health").get<wb::UiRect>()->position, rest) << "the bar shakes";
  EXPECT_EQ(log.count("sound: bite"), 1);
  EXPECT_EQ(log.count("vibrate"), 1);
  // Biting on for a second warns again every half second, not every frame.
  for (int i = 0; i < 60; ++i) {
    bite();
  }
  EXPECT_EQ(log.count("sound: bite"), 3);
  EXPECT_EQ(log.count("vibrate"), 3);
  // Once it stops, the edges fade and the bar comes to rest.
  run(0.6);
  EXPECT_EQ(image("/HUD/Edge").color.a, 0.0f);
  EXPECT_EQ(find("/HUD/Health").get<wb::UiRect>()->position, rest);
  // A bite that begins later is warned of at once.
  bite();
  EXPECT_EQ(log.count("sound: bite"), 4);
}

TEST_F(Warnings, ACreatureClosingInIsMarkedOnTheScreenOrPointedToFromItsEdge) {
  start();
  wb::Object& wolf = find("/Wolf");
  frame();
  EXPECT_EQ(image("/HUD/Mark").color.a, 0.0f) << "far off: nothing";
  EXPECT_EQ(image("/HUD/Arrow").color.a, 0.0f);
  // Coming nearer in front of the camera: marked over its head, in the middle of the screen.
  for (float z = 8.0f; z > 6.0f; z -= 0.1f) {
    wolf.transform().set_position({0, 0, z});
    frame();
  }
  EXPECT_EQ(image("/HUD/Mark").color.a, 1.0f);
  EXPECT_NEAR(at("/HUD/Mark").x, kWidth / 2, 1.0f);
  EXPECT_EQ(image("/HUD/Arrow").color.a, 0.0f);
  // Its own health bar showing marks it instead.
  wb::Object& bar = world.create_object("WolfBar", &wolf);
  world.awaken(bar);
  wolf.get<Threat>()->bar = bar.ref();
  wolf.transform().set_position({0, 0, 5.9f});
  frame();
  EXPECT_EQ(image("/HUD/Mark").color.a, 0.0f);
  wolf.get<Threat>()->bar = wb::ObjectRef();
  // Off the screen: an arrow at the edge points at it, behind the camera down, to the
  // right of the view at the right edge.
  const struct {
    wb::Vec3 where;
    const char* sprite;
    float x, y;  // where the arrow stands, as fractions of the screen (-1: anywhere)
  } sides[] = {
      {{0, 0, -8}, "down", 0.5f, -1.0f},
      {{7, 0, 0}, "next", -1.0f, 0.5f},
      {{-7, 0, 0}, "back", -1.0f, 0.5f},
  };
  for (const auto& side : sides) {
    wolf.transform().set_position(side.where * 1.05f);
    frame();
    wolf.transform().set_position(side.where);
    frame();
    EXPECT_EQ(image("/HUD/Arrow").color.a, 1.0f) << side.sprite;
    EXPECT_EQ(image("/HUD/Arrow").sprite, side.sprite);
    const wb::Vec2 arrow = at("/HUD/Arrow");
    EXPECT_TRUE(arrow.x < kWidth * 0.15f || arrow.x > kWidth * 0.85f || arrow.y > kHeight * 0.8f)
        << side.sprite << ": at the edge, " << arrow.x << " " << arrow.y;
    if (side.x >= 0.0f) {
      EXPECT_NEAR(arrow.x, kWidth * side.x, 2.0f) << side.sprite;
    }
    if (side.y >= 0.0f) {
      EXPECT_LT(std::abs(arrow.y - kHeight * side.y), kHeight * 0.3f) << side.sprite;
    }
  }
  // Standing still further off than kClose, it is no longer marked once the mark lingered.
  run(FightFeedback::kLinger + 0.1);
  EXPECT_EQ(image("/HUD/Arrow").color.a, 0.0f);
  EXPECT_EQ(image("/HUD/Mark").color.a, 0.0f);
}

TEST_F(Warnings, AHurtEnemyShowsTheDamageOverItAndItFades) {
  start();
  find("/Goat").get<enemyhealth>()->enemyhealthloose();
  frame();
  EXPECT_EQ(image("/HUD/Hit").color.a, 1.0f);
  EXPECT_EQ(find("/HUD/Hit/Damage").get<wb::Text>()->text(), "-15");
  EXPECT_NEAR(at("/HUD/Hit").x, kWidth / 2, 1.0f) << "over the goat";
  run(FightFeedback::kHitSeconds);
  EXPECT_EQ(image("/HUD/Hit").color.a, 0.0f);
}

TEST_F(Warnings, ASecondHitOnAnEnemyTakesThePlaceOfItsFirstMark) {
  wb::Image* second = nullptr;
  build = [inner = build, &second](wb::World& w) {
    inner(w);
    wb::Object& hud = *w.find_path("/HUD");
    wb::Object& o = w.create_object("Hit2", &hud);
    o.add<wb::UiRect>();
    second = &o.add<wb::Image>();
    w.create_object("Damage", &o).add<wb::Text>();
    hud.get<FightFeedback>()->hits.push_back(second);
  };
  start();
  find("/Goat").get<enemyhealth>()->enemyhealthloose();
  run(0.2);
  find("/Goat").get<enemyhealth>()->enemyhealthloose();
  frame();
  const int shown = (image("/HUD/Hit").color.a > 0.9f) + (second->color.a > 0.9f);
  EXPECT_EQ(shown, 1) << "one mark over the goat, shown afresh";
  EXPECT_EQ(image("/HUD/Hit").color.a + second->color.a, 1.0f);
}

}  // namespace
}  // namespace game
