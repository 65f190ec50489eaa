// The moves a mirroring system hears: every setting of the transform of an object it
// mirrors, or of one above such an object, and nothing else; the marks are counted and go
// with an object to another parent or away with it.
#include <gtest/gtest.h>

#include <vector>

#include "recorder.hpp"

namespace wb::test {
namespace {

struct MoveLog : World::MoveListener {
  std::vector<Object*> heard;
  void on_moved(Object& object) override { heard.push_back(&object); }
  std::vector<Object*> take() {
    std::vector<Object*> out;
    out.swap(heard);
    return out;
  }
};

TEST(Moves, OnlyMirroredObjectsAndThoseAboveThemAreHeard) {
  World world;
  MoveLog log;
  world.set_move_listener(&log);
  Object& a = world.create_object("a");
  Object& child = world.create_object("child", &a);
  Object& b = world.create_object("b");
  world.awaken(a);
  world.awaken(b);
  a.transform().set_position({1, 0, 0});
  child.transform().set_local_position({0, 1, 0});
  EXPECT_TRUE(log.take().empty()) << "nothing is mirrored";

  world.mirror(child);
  a.transform().set_position({2, 0, 0});  // the child moves with it
  b.transform().set_local_scale(Vec3(2));
  child.transform().set_local_rotation(euler_degrees({0, 90, 0}));
  EXPECT_EQ(log.take(), (std::vector<Object*>{&a, &child}));

  world.mirror(child);  // a second mark
  world.stop_mirroring(child);
  a.transform().set_position({3, 0, 0});
  EXPECT_EQ(log.take(), (std::vector<Object*>{&a})) << "one mark is left";
  world.stop_mirroring(child);
  a.transform().set_position({4, 0, 0});
  EXPECT_TRUE(log.take().empty());
}

TEST(Moves, MarksGoWithAnObjectToAnotherParentAndAwayWithIt) {
  World world;
  MoveLog log;
  world.set_move_listener(&log);
  Object& first = world.create_object("first");
  Object& second = world.create_object("second");
  Object& item = world.create_object("item", &first);
  world.awaken(first);
  world.awaken(second);
  world.mirror(item);
  item.set_parent(&second);  // keeps its world pose: a move of its own
  log.take();
  first.transform().set_position({1, 0, 0});
  second.transform().set_position({1, 0, 0});
  EXPECT_EQ(log.take(), (std::vector<Object*>{&second}));

  world.remove(item);
  world.frame(kDt);
  second.transform().set_position({2, 0, 0});
  EXPECT_TRUE(log.take().empty()) << "what was mirrored below it has gone";
}

}  // namespace
}  // namespace wb::test
