// Ray cast cost against a level-sized world: a 200 × 200 ground, a few hundred static boxes
// (crates, rocks, walls) and a handful of movers and bodies, always the same layout. The rays
// are the game's: short melee and bite rays at body height, and long sight lines.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/physics/body.hpp"
#include "engine/physics/character_mover.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/physics/physics_world.hpp"

namespace {

constexpr float kHalf = 100.0f;

struct Level {
  wb::World world;
  wb::PhysicsWorld* physics = nullptr;
  std::vector<wb::Object*> movers;

  explicit Level(int boxes) {
    physics = &world.add_system(std::make_unique<wb::PhysicsWorld>());
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> across(-kHalf + 2.0f, kHalf - 2.0f);
    std::uniform_real_distribution<float> extent(0.5f, 4.0f);
    std::uniform_real_distribution<float> yaw(0.0f, 360.0f);
    wb::Object& ground = world.create_object("ground");
    ground.transform().set_position({0, -0.5f, 0});
    ground.add<wb::BoxCollider>().set_size({2 * kHalf, 1, 2 * kHalf});
    world.awaken(ground);
    for (int i = 0; i < boxes; ++i) {
      wb::Object& o = world.create_object("box");
      wb::Vec3 size(extent(rng), extent(rng), extent(rng));
      o.transform().set_position({across(rng), size.y / 2, across(rng)});
      o.transform().set_rotation(wb::euler_degrees({0, yaw(rng), 0}));
      o.add<wb::BoxCollider>().set_size(size);
      if (i % 10 == 0) {
        o.set_tag("Enemy");
      }
      world.awaken(o);
    }
    for (int i = 0; i < 8; ++i) {
      wb::Object& o = world.create_object("walker");
      o.transform().set_position({across(rng), 0.01f, across(rng)});
      o.add<wb::CharacterMover>().set_center({0, 1, 0});
      world.awaken(o);
      movers.push_back(&o);
    }
    for (int i = 0; i < 6; ++i) {
      wb::Object& o = world.create_object("shard");
      o.transform().set_position({across(rng), 0.3f, across(rng)});
      o.add<wb::SphereCollider>().set_radius(0.3f);
      o.add<wb::Body>();
      world.awaken(o);
    }
    world.frame(0.02);
  }
};

struct Ray {
  wb::Vec3 origin;
  wb::Vec3 direction;
};

std::vector<Ray> rays(int count) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> across(-kHalf, kHalf);
  std::uniform_real_distribution<float> turn(-1.0f, 1.0f);
  std::vector<Ray> out;
  for (int i = 0; i < count; ++i) {
    out.push_back({{across(rng), 1.0f, across(rng)}, {turn(rng), -0.05f, turn(rng)}});
  }
  return out;
}

// One ray cast of `range(1)` units in a level of `range(0)` boxes; nothing moves between rays.
void BM_RayCast(benchmark::State& state) {
  Level level(static_cast<int>(state.range(0)));
  float length = static_cast<float>(state.range(1));
  std::vector<Ray> list = rays(1024);
  std::size_t i = 0;
  int hits = 0;
  for (auto _ : state) {
    const Ray& r = list[i++ & 1023];
    auto hit = level.physics->ray_cast(r.origin, r.direction, length);
    hits += hit ? 1 : 0;
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hit_share"] =
      benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RayCast)
    ->ArgNames({"boxes", "length"})
    ->Args({100, 3})
    ->Args({300, 3})
    ->Args({1000, 3})
    ->Args({300, 50});

// A bite ray in a frame in which a walker moved first, as in a level where the enemy closes
// in and bites: the cast brings the moved collider up to date before it looks.
void BM_RayCastAfterAMove(benchmark::State& state) {
  Level level(static_cast<int>(state.range(0)));
  std::vector<Ray> list = rays(1024);
  std::size_t i = 0;
  float step = 0.01f;
  for (auto _ : state) {
    wb::Transform& t = level.movers[i % level.movers.size()]->transform();
    t.set_position(t.position() + wb::Vec3(step, 0, 0));
    step = -step;
    const Ray& r = list[i++ & 1023];
    benchmark::DoNotOptimize(level.physics->ray_cast(r.origin, r.direction, 3.0f));
  }
}
BENCHMARK(BM_RayCastAfterAMove)->ArgNames({"boxes"})->Arg(300);

}  // namespace
