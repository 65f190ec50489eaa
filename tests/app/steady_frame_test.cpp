// A scene that has settled allocates nothing per frame: every per-frame path (behaviours,
// physics, navigation, animation, UI) works in memory it already holds, also while a
// level's animals chase and bite the player.
#include <gtest/gtest.h>

#include <DetourAlloc.h>
#include <LinearMath/btAlignedAllocator.h>
#include <RecastAlloc.h>
#include <malloc.h>
#include <sqlite3.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "engine/packages/joystick/touch_joystick.hpp"
#include "tests/app/real_game.hpp"

namespace {

std::atomic<long> g_allocations{0};

}  // namespace

// Counting replacements of the global allocation functions, for this test program only.
// They pair malloc with free; GCC cannot see that through its inlining and warns.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) {
    return p;
  }
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  return operator new(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

// The physics, navigation and preference libraries allocate through hooks of their own, not
// through operator new; route them through the same counter so that a settled frame is
// shown to allocate nothing anywhere. Installed before main, ahead of any use of them.
namespace {

void* counted_malloc(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}
void* detour_alloc(std::size_t size, dtAllocHint) {
  return counted_malloc(size);
}
void* recast_alloc(std::size_t size, rcAllocHint) {
  return counted_malloc(size);
}
void* sqlite_malloc(int size) {
  return counted_malloc(static_cast<std::size_t>(size));
}
void* sqlite_realloc(void* p, int size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::realloc(p, static_cast<std::size_t>(size == 0 ? 1 : size));
}
int sqlite_size(void* p) {
  return static_cast<int>(malloc_usable_size(p));
}
int sqlite_roundup(int size) {
  return (size + 7) & ~7;
}
int sqlite_init(void*) {
  return SQLITE_OK;
}
void sqlite_shutdown(void*) {}

const bool g_library_hooks = [] {
  btAlignedAllocSetCustom(counted_malloc, std::free);
  dtAllocSetCustom(detour_alloc, std::free);
  rcAllocSetCustom(recast_alloc, std::free);
  static const sqlite3_mem_methods methods{sqlite_malloc,   std::free,      sqlite_realloc,
                                           sqlite_size,     sqlite_roundup, sqlite_init,
                                           sqlite_shutdown, nullptr};
  return sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) == SQLITE_OK;
}();

}  // namespace

namespace app {
namespace {

class SteadyFrame : public ::testing::TestWithParam<std::string> {};

// The animals of each level that fight, set down a few units round the player so that they
// chase, turn and bite while the frames are counted (level 3's foxes come by themselves).
std::vector<std::string> fighters(const std::string& scene) {
  if (scene == "Level2")
    return {"/Goat", "/Wolf"};
  if (scene == "Level4")
    return {"/Rat1", "/Rat2", "/Rat3"};
  if (scene == "Level5")
    return {"/Guard"};
  if (scene == "Level6")
    return {"/Rabbit1", "/Deer", "/Bear1", "/Bear2"};
  if (scene == "Level7")
    return {"/Boar1", "/Boar2", "/Boar3", "/Boar4"};
  return {};
}

void engage(wb::World& world, const std::string& scene) {
  const wb::Object* player = world.find_with_tag("Player");
  const wb::Vec3 at = player ? player->transform().position() : wb::Vec3(0.0f);
  const std::vector<std::string> animals = fighters(scene);
  for (std::size_t i = 0; i < animals.size(); ++i) {
    if (wb::Object* animal = world.find_path(animals[i])) {
      const float angle = 1.6f * static_cast<float>(i);
      const float radius = 3.0f + 0.3f * static_cast<float>(i);
      animal->transform().set_position(
          {at.x + radius * std::sin(angle), at.y, at.z + radius * std::cos(angle)});
    }
  }
}

TEST_P(SteadyFrame, ASettledSceneAllocatesNothingPerFrame) {
  SKIP_WITHOUT_SOURCE();
  test::FreshGame game(1, GetParam());
  ASSERT_TRUE(game.opened());
  Session& session = game.session();
  wb::World& world = session.world();
  world.frame(1.0 / 60.0);
  // In a level, play as a player would: confirm the objective and steer while the
  // countdown runs.
  if (const wb::TypeInfo* type = session.types().find("gameplay")) {
    if (wb::Component* controller = world.find(*type)) {
      type->find_operation("onclickbutton")->call(*controller, 7);
    }
  }
  engage(world, GetParam());
  // Turning steering, so the snake walks circles among the animals.
  if (auto* stick = world.find<wb::TouchJoystick>()) {
    stick->steering = wb::Steering::turn;
    stick->hold_axis("Vertical", 1.0f);
    stick->hold_axis("Horizontal", 0.3f);
  }
  for (int i = 0; i < 240; ++i) {
    world.frame(1.0 / 60.0);
  }
  ASSERT_TRUE(g_library_hooks) << "SQLite was in use before its allocator could be set";
  long before = g_allocations.load();
  ASSERT_GT(before, 0) << "the counting allocator is not in use";
  for (int i = 0; i < 60; ++i) {
    world.frame(1.0 / 60.0);
  }
  EXPECT_EQ(g_allocations.load() - before, 0) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Scenes, SteadyFrame,
                         ::testing::Values("Menu", "testScene", "Level1", "Level2", "Level3",
                                           "Level4", "Level5", "Level6", "Level7", "MenuScreens"),
                         [](const auto& param) { return param.param; });

}  // namespace
}  // namespace app
