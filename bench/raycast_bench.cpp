// Ray cast cost against a level-sized world: a 200 × 200 ground, a few hundred static boxes
// (crates, rocks, walls) and a handful of movers and bodies, always the same layout. The rays
// are the game's: short melee and bite rays at body height, and long sight lines.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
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

// `count` unit boxes on a grid with 3-unit gaps, and a ray that passes over all of them: it
// can hit nothing, so its cost is the bookkeeping around Bullet's own broadphase walk.
std::vector<wb::Vec3> grid(int count) {
  std::vector<wb::Vec3> out;
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
  for (int i = 0; i < count; ++i) {
    out.push_back({static_cast<float>(i % side) * 3.0f, 0.5f, static_cast<float>(i / side) * 3.0f});
  }
  return out;
}
constexpr wb::Vec3 kMissOrigin{1.5f, 10.0f, 1.5f};
constexpr wb::Vec3 kMissDirection{1.0f, 0.0f, 1.0f};
constexpr float kMissLength = 20.0f;

void BM_RayMissAmongColliders(benchmark::State& state) {
  wb::World world;
  auto& physics = world.add_system(std::make_unique<wb::PhysicsWorld>());
  for (const wb::Vec3& p : grid(static_cast<int>(state.range(0)))) {
    wb::Object& o = world.create_object("box");
    o.transform().set_position(p);
    o.add<wb::BoxCollider>().set_size({1, 1, 1});
    world.awaken(o);
  }
  world.frame(0.02);
  for (auto _ : state) {
    benchmark::DoNotOptimize(physics.ray_cast(kMissOrigin, kMissDirection, kMissLength));
  }
}
BENCHMARK(BM_RayMissAmongColliders)->ArgNames({"colliders"})->Arg(100)->Arg(1000)->Arg(10000);

// The same boxes and ray straight on Bullet: the limit of the figure above.
void BM_RayMissAmongCollidersBareBullet(benchmark::State& state) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btCollisionWorld bullet(&dispatcher, &broadphase, &config);
  btBoxShape shape(btVector3(0.5f, 0.5f, 0.5f));
  std::vector<std::unique_ptr<btCollisionObject>> boxes;
  for (const wb::Vec3& p : grid(static_cast<int>(state.range(0)))) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(&shape);
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
    bullet.addCollisionObject(o.get());
    boxes.push_back(std::move(o));
  }
  bullet.updateAabbs();
  const wb::Vec3 end = kMissOrigin + glm::normalize(kMissDirection) * kMissLength;
  const btVector3 from(kMissOrigin.x, kMissOrigin.y, kMissOrigin.z);
  const btVector3 to(end.x, end.y, end.z);
  for (auto _ : state) {
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    bullet.rayTest(from, to, cb);
    benchmark::DoNotOptimize(cb.hasHit());
  }
  for (auto& o : boxes) {
    bullet.removeCollisionObject(o.get());
  }
}
BENCHMARK(BM_RayMissAmongCollidersBareBullet)
    ->ArgNames({"colliders"})
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000);

}  // namespace
