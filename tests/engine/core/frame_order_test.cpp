/*
 * Pins down the order in which a World calls component hooks, and when spawning, switching, scene
 * loads and removals take effect. Recorder components write their hooks to a shared Journal, and a
 * test compares the entries taken after each frame. Taking the entries empties the journal, so a
 * bare take() drops what set-up has written. The expected order within a frame is a pending scene
 * load, physics steps, starts, frame hooks, after hooks and then removals.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "recorder.hpp"

namespace wb::test {
namespace {

using ::testing::ElementsAre;

// Spawns a recorder and wakes a sleeping object from inside a frame hook, once, so that the test
// can see what a change made in mid-frame does to that frame and the next.
class Spawner : public Component {
  WB_TYPE(Spawner)
 public:
  Journal* journal = nullptr;
  // A handle and not a pointer, so it reads as null if the object has been removed by then.
  ObjectRef sleeper;
  bool done = false;
  void on_frame() override {
    if (done) {
      return;
    }
    done = true;
    journal->add("spawner frame");
    add_recorder(world(), *journal, "born");
    if (Object* s = sleeper.get()) {
      s->set_active(true);
    }
  }
};
// Built on the first call and then shared, so there is one TypeInfo for the class.
const TypeInfo& Spawner::static_type() {
  static const TypeInfo info = describe<Spawner>("Spawner").build();
  return info;
}

// Every test starts from a fresh world and an empty journal.
class FrameOrder : public ::testing::Test {
 protected:
  World world;
  Journal j;
};

TEST_F(FrameOrder, HooksOfSeveralObjectsFollowTheFrameSequence) {
  add_recorder(world, j, "a");
  add_recorder(world, j, "b");
  // Create and enable run while the object is being added, before any frame.
  EXPECT_THAT(j.take(), ElementsAre("a create", "a enable", "b create", "b enable"));

  world.frame(0.02);  // a physics step, but nothing has started yet
  EXPECT_THAT(j.take(),
              ElementsAre("a start", "b start", "a frame", "b frame", "a after", "b after"));
  // The step that fell due in the first frame is not made up for: just one runs here.
  world.frame(0.02);
  EXPECT_THAT(j.take(),
              ElementsAre("a step", "b step", "a frame", "b frame", "a after", "b after"));
}

TEST_F(FrameOrder, PhysicsHooksWaitForTheirFirstStartAndRunPerFixedStep) {
  add_recorder(world, j, "a");
  j.take();
  // The 0.01 s is carried over, and with the next 0.03 s it makes two steps of 0.02 s.
  world.frame(0.01);  // half a step: none
  EXPECT_THAT(j.take(), ElementsAre("a start", "a frame", "a after"));
  world.frame(0.03);  // 0.04 s in all: two steps
  EXPECT_THAT(j.take(), ElementsAre("a step", "a step", "a frame", "a after"));
}

TEST_F(FrameOrder, ObjectsSpawnedOrSwitchedOnMidFrameStartOnTheNextFrame) {
  // The last argument false leaves the object unawakened, so it can be switched off before its
  // create hook would run.
  Recorder& sleeper = add_recorder(world, j, "sleeper", nullptr, false);
  sleeper.object().set_active(false);
  world.awaken(sleeper.object());
  Object& host = world.create_object("host");
  Spawner& spawner = host.add<Spawner>();
  spawner.journal = &j;
  spawner.sleeper = sleeper.object().ref();
  world.awaken(host);
  // Awakening an inactive object runs no hooks; create waits until it is first switched on.
  EXPECT_TRUE(j.take().empty());

  world.frame(0.01);
  // Both objects get create and enable at once, inside the spawner's hook, but no start, frame or
  // after hook until the next frame.
  EXPECT_THAT(j.take(), ElementsAre("spawner frame", "born create", "born enable", "sleeper create",
                                    "sleeper enable"));
  world.frame(0.01);
  // Hooks keep creation order: the sleeper was made before the spawned object.
  EXPECT_THAT(j.take(), ElementsAre("born start", "sleeper start", "sleeper frame", "born frame",
                                    "sleeper after", "born after"));
}

TEST_F(FrameOrder, SceneLoadMidFrameTakesEffectAtTheStartOfTheNextFrame) {
  // The builder leaves its objects unawakened; loading the scene does that, which is why the
  // create entries appear all the same.
  world.build_list().add({0, "First", [&](World& w) {
                            add_recorder(w, j, "first", nullptr, false);
                            return true;
                          }});
  world.build_list().add({1, "Second", [&](World& w) {
                            add_recorder(w, j, "second", nullptr, false);
                            return true;
                          }});
  ASSERT_TRUE(world.load_scene(0));
  world.frame(0.01);
  j.take();

  ASSERT_TRUE(world.load_scene("Second"));
  // The request changes nothing yet: the old scene stays the active one until the next frame
  // begins.
  EXPECT_EQ(world.active_scene().name, "First");
  world.frame(0.01);
  // The old scene is taken down completely before the new one is built, and the new objects start
  // and run within this same frame.
  EXPECT_THAT(j.take(),
              ElementsAre("first disable", "first remove", "second create", "second enable",
                          "second start", "second frame", "second after"));
  EXPECT_EQ(world.active_scene().build_number, 1);
  EXPECT_EQ(world.active_scene().name, "Second");
}

// Asks for scene 1 from its first frame hook. The flag is set before the call, so later frames
// make no second request.
class Loader : public Component {
  WB_TYPE(Loader)
 public:
  void on_frame() override {
    if (!asked) {
      asked = true;
      world().load_scene(1);
    }
  }
  bool asked = false;
};
const TypeInfo& Loader::static_type() {
  static const TypeInfo info = describe<Loader>("Loader").build();
  return info;
}

TEST_F(FrameOrder, LoadRequestedByAHookLetsTheFrameFinishFirst) {
  world.build_list().add({0, "First", [&](World& w) {
                            // Created before the recorder, so its frame hook asks for the load
                            // before the recorder's own frame hook has run; that one and the after
                            // hook must still follow.
                            w.create_object("loader").add<Loader>();
                            add_recorder(w, j, "first", nullptr, false);
                            return true;
                          }});
  world.build_list().add({1, "Second", [&](World& w) {
                            add_recorder(w, j, "second", nullptr, false);
                            return true;
                          }});
  world.load_scene(0);
  world.frame(0.01);
  EXPECT_THAT(j.take(), ElementsAre("first create", "first enable", "first start", "first frame",
                                    "first after"));
  EXPECT_TRUE(world.scene_load_pending());
  world.frame(0.01);
  // 0.02 s have passed by now, enough for a physics step, so the entries are taken without steps.
  EXPECT_THAT(j.take_no_steps(),
              ElementsAre("first disable", "first remove", "second create", "second enable",
                          "second start", "second frame", "second after"));
}

TEST_F(FrameOrder, LoadOfASceneOutsideTheBuildListIsRefusedAndTheSceneRunsOn) {
  world.build_list().add({0, "Menu", [&](World& w) {
                            add_recorder(w, j, "menu", nullptr, false);
                            return true;
                          }});
  world.load_scene(0);
  world.frame(0.01);
  j.take();
  // Capturing starts after the valid load, so the two lines counted below come from the two
  // refused requests.
  LogCapture log;
  EXPECT_FALSE(world.load_scene(42));
  EXPECT_FALSE(world.load_scene("Nowhere"));
  world.frame(0.01);
  EXPECT_THAT(j.take_no_steps(), ElementsAre("menu frame", "menu after"));
  EXPECT_EQ(world.active_scene().name, "Menu");
  // An ASSERT, because the lines after it index into the list.
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::error);
  EXPECT_THAT(log.lines()[0].text, ::testing::HasSubstr("42"));
}

TEST_F(FrameOrder, KeptObjectsSurviveSceneLoads) {
  int builds = 0;
  world.build_list().add({0, "Menu", [&](World& w) {
                            ++builds;
                            add_recorder(w, j, "scene", nullptr, false);
                            Object& keeper = w.create_object("keeper");
                            Object& child = w.create_object("child", &keeper);
                            (void)child;
                            return true;
                          }});
  world.load_scene(0);
  world.frame(0.01);
  Object* keeper = world.find_path("/keeper");
  ASSERT_NE(keeper, nullptr);
  world.keep_across_loads(*keeper->find_child("child"));  // marks the root
  ObjectRef kept = keeper->ref();
  ObjectRef first_scene_object = world.find_path("/scene")->ref();

  // Loading the same scene again runs its builder again, which makes a second "keeper" beside the
  // kept one. The checks below therefore go through the handle and not through the path.
  world.load_scene(0);
  world.frame(0.01);
  EXPECT_EQ(builds, 2);
  EXPECT_TRUE(kept.get());
  EXPECT_NE(kept->find_child("child"), nullptr);
  EXPECT_FALSE(first_scene_object.get());
}

TEST_F(FrameOrder, RemovalTakesEffectAtTheEndOfTheFrameAndHandlesGoStale) {
  Recorder& r = add_recorder(world, j, "a");
  ObjectRef ref = r.object().ref();
  ComponentRef<Recorder> cref(&r);
  world.frame(0.01);
  j.take();
  // Asked for between frames, the removal waits for the end of the next one, so the object still
  // gets its frame and after hooks there.
  world.remove(r.object());
  EXPECT_TRUE(ref.get());  // still there until the frame ends
  world.frame(0.01);
  EXPECT_THAT(j.take_no_steps(), ElementsAre("a frame", "a after", "a disable", "a remove"));
  EXPECT_FALSE(ref.get());
  EXPECT_FALSE(cref.get());
}

TEST_F(FrameOrder, DelayedRemovalCountsScaledTime) {
  Recorder& r = add_recorder(world, j, "a");
  ObjectRef ref = r.object().ref();
  // The delay is in seconds of scaled time; the 59 frames below stay just short of it.
  world.remove(r.object(), 1.0);
  for (int i = 0; i < 59; ++i) {
    world.frame(kDt);
  }
  EXPECT_TRUE(ref.get());
  // At scale 0 the countdown stands still, so the 100 frames add nothing to the 59 already
  // counted.
  world.time().set_scale(0.0f);
  for (int i = 0; i < 100; ++i) {
    world.frame(kDt);
  }
  EXPECT_TRUE(ref.get());
  world.time().set_scale(1.0f);
  // These two frames bring the scaled time up to the full second, and the object goes at the end
  // of a frame.
  world.frame(kDt);
  world.frame(kDt);
  EXPECT_FALSE(ref.get());
}

TEST_F(FrameOrder, SwitchingBehavioursAndObjectsRunsTheirHooks) {
  Object& parent = world.create_object("parent");
  world.awaken(parent);
  Recorder& child = add_recorder(world, j, "child", &parent);
  j.take();
  child.set_enabled(false);
  child.set_enabled(true);
  parent.set_active(false);
  EXPECT_FALSE(child.object().active_in_hierarchy());
  // Switching off the parent leaves the child's own flag set, which is how the child comes back
  // with the parent.
  EXPECT_TRUE(child.object().active_self());
  child.set_enabled(false);  // no hook: the object is inactive
  child.set_enabled(true);
  parent.set_active(true);
  // The first pair comes from the child's own switch, the second from the parent's. Switching the
  // child while the parent was off adds no entry.
  EXPECT_THAT(j.take(),
              ElementsAre("child disable", "child enable", "child disable", "child enable"));
}

TEST_F(FrameOrder, TriggerEntriesReachLiveComponentsOfBothObjects) {
  Recorder& a = add_recorder(world, j, "a");
  Recorder& b = add_recorder(world, j, "b");
  j.take();
  world.dispatch_trigger_entry(a.object(), b.object());
  b.set_enabled(false);
  // Drops the entries of the first dispatch and the disable of b.
  j.take();
  world.dispatch_trigger_entry(a.object(), b.object());
  // b is disabled and hears nothing, but a is still told about b.
  EXPECT_THAT(j.take(), ElementsAre("a trigger b"));
}

}  // namespace
}  // namespace wb::test
