/*
 * Builds a world with one square of walkable ground, puts creatures with an agent and two looping
 * clips on it, and steps it by a fixed time.
 */
#pragma once
// A flat walkable field with navigation, for the creature movement tests.

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/clip_animation.hpp"
#include "engine/core/world.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/nav/navigation.hpp"
#include "engine/nav/walkable.hpp"
#include "tests/game/frames.hpp"

namespace game::test {

struct NavScene {
  wb::World world;
  // Declared after world, since its initializer uses it.
  wb::Navigation& nav = world.add_system(std::make_unique<wb::Navigation>(world));

  // A field of size × size around the origin.
  explicit NavScene(float size) {
    wb::Object& ground = world.create_object("Ground");
    ground.add<wb::Walkable>().size = {size, 0.0f, size};
    world.awaken(ground);
    nav.rebuild();
  }
  // The creature is returned before it is awakened, so the caller can still add behaviours and
  // must awaken it.
  wb::Object& creature(const std::string& name, const wb::Vec3& at) {
    wb::Object& o = world.create_object(name);
    o.transform().set_position(at);
    o.add<wb::NavAgent>();
    auto& anim = o.add<wb::ClipAnimation>();
    for (const char* clip : {"idle", "move"}) {
      anim.clips.push_back(
          std::make_shared<wb::Clip>(clip, 1.0f, wb::WrapMode::loop, std::vector<wb::Track>{}));
    }
    return o;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      world.frame(kDt);
    }
  }
};

// Looks at layer 0 alone; "none" means no clip is current there.
inline std::string current_clip(const wb::Object& o) {
  const wb::Clip* c = o.get<wb::ClipAnimation>()->current(0);
  return c ? c->name() : "none";
}

}  // namespace game::test
