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

// The stress scene's ground (bench/stress): 100 × 100 m, 16 boxes of 2 × 4 × 2 m and
// `count` enemies' capsules (radius 0.5, 2 m tall) standing at seeded places, and 2 m bite
// rays at body height, each from an enemy's mouth along a seeded heading. They meet the
// capsules and boxes they cross, so their cost is Bullet's walk of the crowd around them
// plus the engine's bookkeeping.
struct BiteScene {
  std::vector<wb::Vec3> boxes;
  std::vector<wb::Vec3> capsules;
  std::vector<Ray> rays;
  explicit BiteScene(int count) {
    std::mt19937 rng(20261224);
    std::uniform_real_distribution<float> across(-46.0f, 46.0f);
    std::uniform_real_distribution<float> heading(0.0f, 6.2831853f);
    for (int i = 0; i < 16; ++i) {
      boxes.push_back({across(rng), 2.0f, across(rng)});
    }
    for (int i = 0; i < count; ++i) {
      capsules.push_back({across(rng), 0.9f, across(rng)});
    }
    for (int i = 0; i < 1024 && count > 0; ++i) {
      const wb::Vec3& at = capsules[static_cast<std::size_t>(i % count)];
      const float h = heading(rng);
      const wb::Vec3 forward(std::sin(h), 0.0f, std::cos(h));
      rays.push_back({at + wb::Vec3(0.0f, 0.3f, 0.0f) + 0.6f * forward, forward});
    }
  }
};
constexpr float kBiteRay = 2.0f;

void BM_BiteRayAmongColliders(benchmark::State& state) {
  const BiteScene scene(static_cast<int>(state.range(0)));
  wb::World world;
  auto& physics = world.add_system(std::make_unique<wb::PhysicsWorld>());
  wb::Object& ground = world.create_object("ground");
  ground.transform().set_position({0, -0.5f, 0});
  ground.add<wb::BoxCollider>().set_size({100, 1, 100});
  world.awaken(ground);
  for (const wb::Vec3& p : scene.boxes) {
    wb::Object& o = world.create_object("box");
    o.transform().set_position(p);
    o.add<wb::BoxCollider>().set_size({2, 4, 2});
    world.awaken(o);
  }
  for (const wb::Vec3& p : scene.capsules) {
    wb::Object& o = world.create_object("enemy");
    o.transform().set_position(p);
    o.add<wb::CapsuleCollider>();
    world.awaken(o);
  }
  world.frame(0.02);
  std::size_t i = 0;
  int hits = 0;
  for (auto _ : state) {
    const Ray& r = scene.rays[i++ & 1023];
    auto hit = physics.ray_cast(r.origin, r.direction, kBiteRay);
    hits += hit ? 1 : 0;
    benchmark::DoNotOptimize(hit);
  }
  state.counters["colliders"] = physics.collision_object_count();
  state.counters["hit_share"] =
      benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_BiteRayAmongColliders)->ArgNames({"enemies"})->Arg(100)->Arg(1000)->Arg(10000);

// The same colliders and rays straight on Bullet (static objects that do not pair with each
// other, as the engine places them): the limit of the figure above.
void BM_BiteRayAmongCollidersBareBullet(benchmark::State& state) {
  const BiteScene scene(static_cast<int>(state.range(0)));
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btCollisionWorld bullet(&dispatcher, &broadphase, &config);
  btBoxShape ground_shape(btVector3(50, 0.5f, 50));
  btBoxShape box_shape(btVector3(1, 2, 1));
  btCapsuleShape capsule_shape(0.5f, 1.0f);
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  auto add = [&](btCollisionShape& shape, const wb::Vec3& p) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(&shape);
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    bullet.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                              btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    objects.push_back(std::move(o));
  };
  add(ground_shape, {0, -0.5f, 0});
  for (const wb::Vec3& p : scene.boxes) {
    add(box_shape, p);
  }
  for (const wb::Vec3& p : scene.capsules) {
    add(capsule_shape, p);
  }
  // As the engine's one physics step does: boxes, then the broadphase's own upkeep.
  bullet.updateAabbs();
  broadphase.calculateOverlappingPairs(&dispatcher);
  std::size_t i = 0;
  int hits = 0;
  for (auto _ : state) {
    const Ray& r = scene.rays[i++ & 1023];
    const wb::Vec3 end = r.origin + r.direction * kBiteRay;
    const btVector3 from(r.origin.x, r.origin.y, r.origin.z);
    const btVector3 to(end.x, end.y, end.z);
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    bullet.rayTest(from, to, cb);
    hits += cb.hasHit() ? 1 : 0;
    benchmark::DoNotOptimize(cb.m_closestHitFraction);
  }
  state.counters["colliders"] = static_cast<double>(objects.size());
  state.counters["hit_share"] =
      benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
  for (auto& o : objects) {
    bullet.removeCollisionObject(o.get());
  }
}
BENCHMARK(BM_BiteRayAmongCollidersBareBullet)
    ->ArgNames({"enemies"})
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000);

}  // namespace
