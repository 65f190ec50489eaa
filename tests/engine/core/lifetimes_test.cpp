/*
 * Follows one component type through a system that asked the world to watch it, and pins when
 * joining and leaving come relative to the component's own hooks. The registry and the recorders
 * write to one shared journal, so an expectation reads as a single interleaved sequence. Taking
 * the journal empties it, so each step is compared with only what it caused itself.
 */
#include <gtest/gtest.h>

#include <memory>

#include "recorder.hpp"

namespace wb::test {
namespace {

// A system that keeps its own record of recorders, as physics does of its components.
class Registry : public System {
 public:
  explicit Registry(Journal& journal) : journal_(journal) {}
  Stage stage() const override { return Stage::physics; }
  void on_added(World& world) override { world.watch_lifetimes(Recorder::static_type(), *this); }
  void on_component_live(Component& c) override {
    // The downcast holds because the watch was asked for Recorder's type alone.
    journal_.add(static_cast<Recorder&>(c).label + " joins");
  }
  void on_component_stopped(Component& c) override {
    journal_.add(static_cast<Recorder&>(c).label + " leaves");
  }

 private:
  Journal& journal_;
};

TEST(Lifetimes, AWatchingSystemHearsEveryWayInAndOut) {
  // Declared outside the block because the registry still writes to it while the world is being
  // destroyed.
  Journal journal;
  {
    World world;
    world.add_system(std::make_unique<Registry>(journal));
    Recorder& a = add_recorder(world, journal, "a");
    EXPECT_EQ(journal.take(), (std::vector<std::string>{"a create", "a joins", "a enable"}));

    a.set_enabled(false);
    a.set_enabled(true);
    a.object().set_active(false);
    // Leaving comes after disable and joining before enable, so both hooks run while the system
    // counts the component as live.
    EXPECT_EQ(journal.take(), (std::vector<std::string>{"a disable", "a leaves", "a joins",
                                                        "a enable", "a disable", "a leaves"}));
    a.object().set_active(true);
    // Removal waits for the frame: the object still starts and takes its frame hooks before it is
    // disabled, leaves and is removed.
    world.remove(a.object());
    world.frame(kDt);
    EXPECT_EQ(journal.take_no_steps(),
              (std::vector<std::string>{"a joins", "a enable", "a start", "a frame", "a after",
                                        "a disable", "a leaves", "a remove"}));

    add_recorder(world, journal, "b");
    // Drops b's joining lines, so the last check sees the world's destruction alone.
    journal.take();
  }
  // The world that goes tells its watchers, without running hooks.
  EXPECT_EQ(journal.take(), (std::vector<std::string>{"b leaves"}));
}

class Plain : public Component {
  WB_TYPE(Plain)
};
const TypeInfo& Plain::static_type() {
  static const TypeInfo info = describe<Plain>("Plain").build();
  return info;
}

TEST(Lifetimes, OnlyWatchedTypesAreTold) {
  Journal journal;
  World world;
  world.add_system(std::make_unique<Registry>(journal));
  Object& o = world.create_object("plain");
  // This component goes live and stops like a recorder would, yet neither call may reach the
  // registry, which would cast it to the wrong type.
  o.add<Plain>();
  world.awaken(o);
  o.set_active(false);
  EXPECT_TRUE(journal.take().empty());
}

}  // namespace
}  // namespace wb::test
