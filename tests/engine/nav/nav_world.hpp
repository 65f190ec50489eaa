/*
 * Sets up a world whose objects are complete before they awaken: each helper places the object,
 * adds its component, sets the values and then awakens it. Adding geometry does not build the
 * mesh, so a test lays out its ground and obstacles, calls nav.rebuild() and then advances time
 * with frames().
 */
#pragma once
// A tiny world with a Navigation system, and helpers to lay out ground, obstacles and agents.

#include <memory>

#include "engine/core/world.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/nav/navigation.hpp"
#include "engine/nav/walkable.hpp"

namespace wb::test {

constexpr double kDt = 1.0 / 60.0;

struct NavWorld {
  World world;
  // Must stay below world, which its initializer uses; the world is handed ownership and this is
  // only a reference.
  Navigation& nav = world.add_system(std::make_unique<Navigation>(world));

  Object& ground(const Vec3& center, const Vec3& size, int area = 0) {
    return walkable("ground", Walkable::Shape::plane, center, size, area);
  }
  // The centre is the middle of the box: centre y 0.5 with height 1 puts the top at 1.
  Object& block(const Vec3& center, const Vec3& size, int area = 0) {
    return walkable("block", Walkable::Shape::box, center, size, area);
  }
  Object& walkable(const char* name, Walkable::Shape shape, const Vec3& center, const Vec3& size,
                   int area) {
    Object& o = world.create_object(name);
    o.transform().set_position(center);
    auto& w = o.add<Walkable>();
    w.shape = shape;
    w.size = size;
    w.area = area;
    world.awaken(o);
    return o;
  }
  Object& obstacle(const Vec3& center, const Vec3& size) {
    Object& o = world.create_object("obstacle");
    o.transform().set_position(center);
    o.add<NavObstacle>().size = size;
    world.awaken(o);
    return o;
  }
  NavAgent& agent(const Vec3& at, float speed = 2.0f) {
    Object& o = world.create_object("agent");
    o.transform().set_position(at);
    auto& a = o.add<NavAgent>();
    a.set_speed(speed);
    world.awaken(o);
    return a;
  }
  // Steps of 1/60 s, so 60 frames make one second.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      world.frame(kDt);
    }
  }
};

inline Vec3 position_of(const NavAgent& a) {
  return a.object().transform().position();
}

// Ignores height: from (0, 0, 0) to (3, 5, 4) it gives 5.
inline float flat_distance(const Vec3& a, const Vec3& b) {
  return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

}  // namespace wb::test
