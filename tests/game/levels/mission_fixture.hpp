#pragma once
// A level scene as the mission tests build it: the level play controller with panels 0..8
// and the player health bar, the player (a character mover tagged "Player" at the origin,
// facing +Z), physics, the preference store, and whatever the test adds through `content`.
// Enemies are boxes with clips and a fire point at the height of the player's body.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/clip.hpp"
#include "engine/anim/clip_animation.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/character_mover.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/ui/elements.hpp"
#include "game/combat/enemyhealth.hpp"
#include "game/combat/gameplay_ATTACK.hpp"
#include "game/play/gameplay.hpp"
#include "game/state/progress.hpp"
#include "tests/game/frames.hpp"

namespace game::test {

inline constexpr int kLevelBuild = 5;

inline std::shared_ptr<const wb::Clip> clip(const std::string& name, float length = 1.0f) {
  return std::make_shared<wb::Clip>(name, length, wb::WrapMode::loop, std::vector<wb::Track>{});
}

class MissionTest : public ::testing::Test {
 protected:
  MissionTest()
      : prefs(world.add_system(wb::Preferences::open_in_memory())),
        physics(world.add_system(std::make_unique<wb::PhysicsWorld>())) {
    world.build_list().add({kLevelBuild, "Level", [this](wb::World& w) {
                              build(w);
                              return true;
                            }});
  }

  // Loads the level and runs its first frame (scene start and one per-frame step).
  void start() {
    ASSERT_TRUE(world.load_scene(kLevelBuild));
    world.frame(kDt);
  }
  void frame() { world.frame(kDt); }
  void run(double seconds) { test::run(world, seconds); }

  gameplay& play() { return *world.find<gameplay>(); }
  float health() { return play().health->fill(); }
  void set_health(float fill) { play().health->set_fill(fill); }
  int shown_panel() {
    for (int i = 0; i < 9; ++i) {
      if (play().pusefailclear[static_cast<std::size_t>(i)]->active_self()) {
        return i;
      }
    }
    return -1;
  }
  std::int32_t coins() { return read_int(world, "coins"); }
  std::int32_t unlocked() { return read_int(world, "unlocklevel"); }
  wb::Object& find(const std::string& path) { return *world.find_path(path); }

  // An animal at `position`, turned by `yaw` degrees (0 faces +Z), with a box the player
  // cannot walk into, the named clips and a fire point 0.4 ahead at the player's height.
  wb::Object& animal(wb::World& w, const std::string& name, const wb::Vec3& position, float yaw,
                     const std::vector<std::string>& clip_names, const std::string& tag = "") {
    wb::Object& o = w.create_object(name);
    o.set_tag(tag);
    o.transform().set_position(position);
    o.transform().set_rotation(wb::euler_degrees({0.0f, yaw, 0.0f}));
    auto& box = o.add<wb::BoxCollider>();
    box.set_size({0.6f, 1.1f, 0.9f});
    box.set_center({0.0f, 0.55f, 0.0f});
    auto& clips = o.add<wb::ClipAnimation>();
    for (const auto& n : clip_names) {
      clips.clips.push_back(clip(n));
    }
    wb::Object& fire = w.create_object("FirePoint", &o);
    fire.transform().set_local_position({0.0f, 0.5f, 0.4f});
    return o;
  }
  // An enemy health with its bar on a child object, full when the scene starts.
  enemyhealth& health_of(wb::World& w, wb::Object& enemy) {
    auto& h = enemy.add<enemyhealth>();
    h.enemy_health = &w.create_object("Bar", &enemy).add<wb::Image>();
    return h;
  }
  static wb::Image& bar_of(wb::Object& enemy) {
    return *enemy.get<enemyhealth>()->enemy_health.get();
  }
  static wb::Object& firepoint_of(wb::Object& o) { return *o.find_child("FirePoint"); }

  wb::World world;
  wb::Preferences& prefs;
  wb::PhysicsWorld& physics;
  // Adds the test's objects to the level scene.
  std::function<void(wb::World&)> content;
  wb::ObjectRef player;
  wb::ObjectRef label;

 private:
  void build(wb::World& w) {
    wb::Object& ui = w.create_object("LevelUI");
    gameplay& g = ui.add<gameplay>();
    g.totaltime = 300.0f;
    for (int i = 0; i < 9; ++i) {
      g.pusefailclear.push_back(w.create_object("Panel" + std::to_string(i), &ui).ref());
    }
    g.health = &w.create_object("Health", &ui).add<wb::Image>();
    label = w.create_object("Label", &ui).ref();
    label->add<wb::Text>();
    wb::Object& p = w.create_object("Player");
    p.set_tag("Player");
    auto& mover = p.add<wb::CharacterMover>();
    mover.set_radius(0.45f);
    mover.set_height(1.0f);
    mover.set_center({0.0f, 0.5f, 0.0f});
    player = p.ref();
    if (content) {
      content(w);
    }
  }
};

}  // namespace game::test
