#pragma once
// A small level for the combat tests: a world with physics, clip animation, a preference
// store in memory and the platform services, whose scene (build number 2) is made by the
// test's `build` function and loaded by start(). Templates made in code spawn plain objects
// whose name says what they are, so a test counts spawns by name.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation.hpp"
#include "engine/anim/clip.hpp"
#include "engine/anim/clip_animation.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/platform/platform_services.hpp"
#include "engine/platform/preferences.hpp"
#include "game/play/gameplay.hpp"
#include "tests/game/frames.hpp"

namespace game::test {

inline constexpr int kLevelBuild = 2;

class CombatWorld : public ::testing::Test {
 protected:
  CombatWorld() : prefs(world.add_system(wb::Preferences::open_in_memory())) {
    world.add_system(std::make_unique<wb::PhysicsWorld>());
    world.add_system(std::make_unique<wb::Animation>());
    world.add_system(std::make_unique<wb::PlatformServices>());
    world.build_list().add({kLevelBuild, "Level1", [this](wb::World& w) {
                              if (with_controller) {
                                make_controller(w);
                              }
                              if (build) {
                                build(w);
                              }
                              return true;
                            }});
  }

  // Loads the scene and runs its first frame (creation, start and one per-frame step).
  void start() {
    ASSERT_TRUE(world.load_scene(kLevelBuild));
    world.frame(kDt);
  }
  void frame() { world.frame(kDt); }
  void run(double seconds) { test::run(world, seconds); }

  // A template that spawns an empty object called `name`.
  static std::shared_ptr<const wb::Template> named(const std::string& name) {
    return std::make_shared<wb::CodeTemplate>(
        [name](wb::World& w) { return &w.create_object(name); });
  }
  // A clip without tracks, as the combat behaviours only choose and fade clips.
  static std::shared_ptr<const wb::Clip> clip(const std::string& name, float length = 0.5f,
                                              wb::WrapMode wrap = wb::WrapMode::loop) {
    return std::make_shared<wb::Clip>(name, length, wrap, std::vector<wb::Track>{});
  }
  // Root objects called `name` that are not being removed.
  int count(std::string_view name) const {
    int n = 0;
    for (const wb::Object* o : world.roots()) {
      if (o->name() == name && !o->removal_pending()) {
        ++n;
      }
    }
    return n;
  }
  wb::Object* root(std::string_view name) {
    for (wb::Object* o : world.roots()) {
      if (o->name() == name && !o->removal_pending()) {
        return o;
      }
    }
    return nullptr;
  }
  // The latest root object called `name` that is not being removed.
  wb::Object* newest(std::string_view name) {
    for (auto it = world.roots().rbegin(); it != world.roots().rend(); ++it) {
      if ((*it)->name() == name && !(*it)->removal_pending()) {
        return *it;
      }
    }
    return nullptr;
  }
  // A static box standing at `where`.
  static wb::Object& wall(wb::World& w, const std::string& name, const wb::Vec3& where,
                          const wb::Vec3& size, const std::string& tag = {}) {
    wb::Object& o = w.create_object(name);
    o.transform().set_position(where);
    o.set_tag(tag);
    o.add<wb::BoxCollider>().set_size(size);
    return o;
  }
  gameplay& level() { return *world.find<gameplay>(); }
  // The panel the controller shows, -1 for none.
  int shown_panel() {
    for (std::size_t i = 0; i < level().pusefailclear.size(); ++i) {
      if (level().pusefailclear[i]->active_in_hierarchy()) {
        return static_cast<int>(i);
      }
    }
    return -1;
  }

  wb::World world;
  wb::Preferences& prefs;
  // Made before the test's own objects unless switched off.
  bool with_controller = true;
  std::function<void(wb::World&)> build;

 private:
  static void make_controller(wb::World& w) {
    wb::Object& root = w.create_object("LevelUI");
    gameplay& g = root.add<gameplay>();
    for (int i = 0; i < 9; ++i) {
      g.pusefailclear.push_back(w.create_object("Panel" + std::to_string(i), &root).ref());
    }
    g.totaltime = 600.0f;
  }
};

}  // namespace game::test
