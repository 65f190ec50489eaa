// find_all hands out a range that stays sound while the loop over it switches objects off,
// switches others on or removes them. The asan preset checks vector bounds as well, so a
// read past an index that shrank under the loop fails there even when it reads stale memory.

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "recorder.hpp"

namespace wb::test {
namespace {

class Crowd : public Component {
  WB_TYPE(Crowd)
};
const TypeInfo& Crowd::static_type() {
  static const TypeInfo info = describe<Crowd>("Crowd").build();
  return info;
}

struct CrowdWorld {
  World world;
  std::vector<Object*> objects;

  explicit CrowdWorld(int count, int inactive = 0) {
    for (int i = 0; i < count + inactive; ++i) {
      Object& o = world.create_object("o" + std::to_string(i));
      o.add<Crowd>();
      if (i >= count) {
        o.set_active(false);
      }
      world.awaken(o);
      objects.push_back(&o);
    }
  }
};

TEST(FindAll, ALoopThatSwitchesEveryObjectOffVisitsEachOnce) {
  CrowdWorld crowd(8);
  std::map<Crowd*, int> visits;
  for (Crowd* c : crowd.world.find_all<Crowd>()) {
    ++visits[c];
    c->object().set_active(false);
  }
  EXPECT_EQ(visits.size(), 8u);
  for (const auto& [c, n] : visits) {
    EXPECT_EQ(n, 1) << c->object().name();
  }
  EXPECT_TRUE(crowd.world.find_all<Crowd>().empty());
  EXPECT_EQ(crowd.world.find<Crowd>(), nullptr);
}

TEST(FindAll, AComponentSwitchedOffLaterInTheLoopIsSkipped) {
  CrowdWorld crowd(6);
  std::vector<Crowd*> seen;
  for (Crowd* c : crowd.world.find_all<Crowd>()) {
    seen.push_back(c);
    if (seen.size() == 1) {
      for (Object* o : crowd.objects) {
        if (o != &c->object()) {
          o->get<Crowd>()->set_enabled(o->name() != "o5");
          if (o->name() == "o3") {
            o->set_active(false);
          }
        }
      }
    }
  }
  for (Crowd* c : seen) {
    EXPECT_NE(c->object().name(), "o3");
  }
  // Switching a component off keeps it findable (the object is still active); switching the
  // object off does not.
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_EQ(crowd.world.find_all<Crowd>().size(), 5u);
}

TEST(FindAll, ObjectsSwitchedOnInTheLoopJoinAfterIt) {
  CrowdWorld crowd(2, 64);  // enough arrivals to outgrow the list's memory
  int visited = 0;
  for (Crowd* c : crowd.world.find_all<Crowd>()) {
    ++visited;
    (void)c;
    for (Object* o : crowd.objects) {
      o->set_active(true);
    }
  }
  EXPECT_EQ(visited, 2);
  EXPECT_EQ(crowd.world.find_all<Crowd>().size(), 66u);
}

TEST(FindAll, NestedLoopsAndRemovalsKeepEveryReaderSound) {
  CrowdWorld crowd(5, 1);
  int inner_total = 0;
  for (Crowd* outer : crowd.world.find_all<Crowd>()) {
    // Arrives and leaves again while both loops read: nobody sees it.
    crowd.objects.back()->set_active(true);
    crowd.objects.back()->set_active(false);
    for (Crowd* inner : crowd.world.find_all<Crowd>()) {
      ++inner_total;
      if (inner != outer) {
        inner->object().set_active(false);
      }
    }
    crowd.world.remove(outer->object());
  }
  EXPECT_EQ(inner_total, 5);  // the first outer pass switched the other four off
  crowd.world.frame(kDt);
  EXPECT_TRUE(crowd.world.find_all<Crowd>().empty());
}

// The list closes its blanks once the loop ends, so it does not grow with switching.
TEST(FindAll, SwitchingInAndOutOfLoopsKeepsTheOrderOfArrival) {
  CrowdWorld crowd(4);
  // Outside any loop the last entry leaves and comes back twice: its place is forgotten.
  for (int i = 0; i < 2; ++i) {
    crowd.objects[3]->set_active(false);
    crowd.objects[3]->set_active(true);
  }
  for (Crowd* c : crowd.world.find_all<Crowd>()) {
    if (c->object().name() == "o1") {
      c->object().set_active(false);
      c->object().set_active(true);
    }
  }
  std::vector<std::string> names;
  for (Crowd* c : crowd.world.find_all<Crowd>()) {
    names.push_back(c->object().name());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"o0", "o2", "o3", "o1"}));
}

}  // namespace
}  // namespace wb::test
