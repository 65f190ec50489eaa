#pragma once
// A tiny world with a physics world installed, and helpers that place colliders in it.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/describe.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/body.hpp"
#include "engine/physics/character_mover.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/physics/physics_world.hpp"

namespace wb::test {

// Exactly one physics step per frame.
constexpr double kStep = 0.02;

// Writes down every trigger entry its object hears: "self<-other".
class EntryLog : public Component {
  WB_TYPE(EntryLog)
 public:
  std::vector<std::string>* lines = nullptr;
  void on_trigger_entry(Object& other) override {
    if (lines) {
      lines->push_back(object().name() + "<-" + other.name());
    }
  }
};

inline const TypeInfo& EntryLog::static_type() {
  static const TypeInfo info = describe<EntryLog>("EntryLog").build();
  return info;
}

class PhysicsTest {
 public:
  PhysicsTest() : physics(world.add_system(std::make_unique<PhysicsWorld>())) {}

  // An awake object at `position` with a box of `size` (not yet awake when `awake` is false).
  Object& box(const std::string& name, const Vec3& position, const Vec3& size,
              const std::string& tag = {}, bool awake = true) {
    Object& o = world.create_object(name);
    o.transform().set_position(position);
    o.set_tag(tag);
    o.add<BoxCollider>().set_size(size);
    if (awake) {
      world.awaken(o);
    }
    return o;
  }

  // A static floor whose top is at y = 0.
  Object& floor(float half_width = 50.0f) {
    return box("floor", {0, -0.5f, 0}, {2 * half_width, 1, 2 * half_width});
  }

  Object& sphere_body(const std::string& name, const Vec3& position, float radius,
                      float mass = 1.0f) {
    Object& o = world.create_object(name);
    o.transform().set_position(position);
    o.add<SphereCollider>().set_radius(radius);
    o.add<Body>().set_mass(mass);
    world.awaken(o);
    return o;
  }

  // A mover whose capsule (radius 0.5, height 2) stands with its bottom at `feet`.
  CharacterMover& mover(const std::string& name, const Vec3& feet) {
    Object& o = world.create_object(name);
    o.transform().set_position(feet);
    auto& m = o.add<CharacterMover>();
    m.set_center({0, 1, 0});
    world.awaken(o);
    return m;
  }

  EntryLog& log_entries(Object& o) {
    auto& log = o.add<EntryLog>();
    log.lines = &entries;
    return log;
  }

  void frames(int n, double dt = kStep) {
    for (int i = 0; i < n; ++i) {
      world.frame(dt);
    }
  }

  std::vector<std::string> take_entries() { return std::exchange(entries, {}); }

  World world;
  PhysicsWorld& physics;
  std::vector<std::string> entries;
};

}  // namespace wb::test
