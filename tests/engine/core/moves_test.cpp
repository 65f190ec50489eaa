#include <gtest/gtest.h>

#include <vector>

#include "recorder.hpp"

namespace wb::test {
namespace {

std::vector<Object*> take(World& world) {
  std::vector<ObjectRef> moves;
  world.take_moves(moves);
  std::vector<Object*> out;
  for (const ObjectRef& ref : moves) {
    out.push_back(ref.get());
  }
  return out;
}

TEST(Moves, EachMovedObjectIsListedOnceUntilTaken) {
  World world;
  Object& a = world.create_object("a");
  Object& child = world.create_object("child", &a);
  Object& b = world.create_object("b");
  world.awaken(a);
  world.awaken(b);
  a.transform().set_position({1, 0, 0});
  EXPECT_TRUE(take(world).empty()) << "nothing is recorded before the first take";

  a.transform().set_position({2, 0, 0});
  b.transform().set_local_scale(Vec3(2));
  a.transform().set_rotation(euler_degrees({0, 90, 0}));
  // The child moved with its parent but is not listed: a reader walks the subtree.
  EXPECT_EQ(take(world), (std::vector<Object*>{&a, &b}));
  EXPECT_TRUE(take(world).empty());

  child.transform().set_local_position({0, 1, 0});
  EXPECT_EQ(take(world), (std::vector<Object*>{&child}));
}

TEST(Moves, AnObjectRemovedAfterMovingReadsAsGone) {
  World world;
  EXPECT_TRUE(take(world).empty());
  Object& a = world.create_object("a");
  world.awaken(a);
  a.transform().set_position({1, 0, 0});
  world.remove(a);
  world.frame(kDt);
  Object& reused = world.create_object("reused");  // may take the freed slot
  world.awaken(reused);
  EXPECT_EQ(take(world), (std::vector<Object*>{nullptr}));
}

}  // namespace
}  // namespace wb::test
