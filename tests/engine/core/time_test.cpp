/*
 * Drives a World frame by frame to check how scaled time governs frame length, physics steps,
 * delayed calls and routines, and when work posted from another thread runs. Recorder and Waiter
 * components write what happens into the fixture's journal, which a test empties before the
 * stretch it wants to look at. run_seconds plays a duration as frames of kDt, so a delay of 0.5 s
 * corresponds to about thirty frames.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "recorder.hpp"

namespace wb::test {
namespace {

using ::testing::ElementsAre;

class Waiter : public Component {
  WB_TYPE(Waiter)
 public:
  Journal* journal = nullptr;
  Routine wait_then_note(double seconds) {
    // Written while start_routine runs, before any frame; the two later lines each need a frame to
    // resume the routine.
    journal->add("began");
    co_await wait_seconds(seconds);
    journal->add("waited");
    co_await next_frame();
    journal->add("next frame");
  }
  // Not registered: reachable only by member pointer.
  void ring() { journal->add("ring"); }
  void ring_with(std::int32_t n) { journal->add("ring " + std::to_string(n)); }
};
const TypeInfo& Waiter::static_type() {
  static const TypeInfo info = describe<Waiter>("Waiter").build();
  return info;
}

// Makes an awake object with a waiter that writes into `journal`.
Waiter& add_waiter(World& world, Journal& journal) {
  Object& o = world.create_object("o");
  Waiter& w = o.add<Waiter>();
  w.journal = &journal;
  world.awaken(o);
  return w;
}

// Compares whole lines, so counting "a ping" leaves out "a ping 1".
int count_lines(const std::vector<std::string>& lines, std::string_view line) {
  return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

void run_seconds(World& world, double seconds) {
  // Adding 0.5 rounds to the nearest frame. Without it a product such as 0.45 * 60 that came out
  // just under 27 would lose a frame.
  int frames = static_cast<int>(seconds * 60.0 + 0.5);
  for (int i = 0; i < frames; ++i) {
    world.frame(kDt);
  }
}

// Every test starts from a fresh world and an empty journal.
class Time : public ::testing::Test {
 protected:
  World world;
  Journal j;
};

TEST_F(Time, FrameTimeIsTheCappedRealLengthTimesTheScale) {
  world.frame(0.1);
  EXPECT_FLOAT_EQ(world.time().frame_time(), 0.1f);
  // Real lengths are capped at a third of a second, so 5.0 counts as 1/3. The scale is applied
  // afterwards: 0.1 at scale 0.5 gives 0.05.
  world.frame(5.0);
  EXPECT_FLOAT_EQ(world.time().frame_time(), 1.0f / 3.0f);
  world.time().set_scale(0.5f);
  world.frame(0.1);
  EXPECT_FLOAT_EQ(world.time().frame_time(), 0.05f);
  world.time().set_scale(0.0f);
  world.frame(0.1);
  EXPECT_FLOAT_EQ(world.time().frame_time(), 0.0f);
}

// A system that holds the world still while `holding`, counting the still frames' seconds.
struct Holder : System {
  bool holding = false;
  double still_seconds = 0.0;
  Stage stage() const override { return Stage::services; }
  bool holds_still() const override { return holding; }
  void on_still_frame(World&, double real_seconds) override { still_seconds += real_seconds; }
};

TEST_F(Time, WhileASystemHoldsTheWorldStillAFrameRunsNothingButItsStillWork) {
  Holder& holder = world.add_system(std::make_unique<Holder>());
  Recorder& r = add_recorder(world, j, "a");
  world.frame(kDt);
  // Due after half a second, well within the two seconds held still below, so a clock that moved
  // would let it run.
  ASSERT_TRUE(r.call_later("ping", 0.5));
  j.take();
  const double before = world.time().scaled_time();
  const std::uint64_t frames = world.time().frame_count();
  holder.holding = true;
  run_seconds(world, 2.0);
  world.frame(5.0);
  EXPECT_TRUE(j.take().empty()) << "no hook, step or delayed call";
  EXPECT_EQ(world.time().scaled_time(), before);
  EXPECT_EQ(world.time().frame_count(), frames);
  // 120 frames of 1/60 s make 2.0, and the frame of 5.0 counts as 1/3.
  EXPECT_NEAR(holder.still_seconds, 2.0 + 1.0 / 3.0, 1e-9) << "frames capped as ever";
  holder.holding = false;
  run_seconds(world, 0.6);
  EXPECT_EQ(count_lines(j.take_no_steps(), "a ping"), 1) << "the call waited, then ran";
}

TEST_F(Time, NoPhysicsStepRunsWhileTheScaleIsZero) {
  add_recorder(world, j, "a");
  world.frame(kDt);
  j.take();
  world.time().set_scale(0.0f);
  for (int i = 0; i < 30; ++i) {
    world.frame(kDt);
  }
  EXPECT_EQ(count_lines(j.take(), "a step"), 0);
  // Exactly ten steps also shows that the thirty frames at scale zero left no backlog to catch up
  // on.
  world.time().set_scale(2.0f);
  world.frame(0.1);  // 0.2 s of scaled time: ten steps
  EXPECT_EQ(count_lines(j.take(), "a step"), 10);
}

TEST_F(Time, DelayedCallStandsStillAtScaleZeroAndResumes) {
  Recorder& r = add_recorder(world, j, "a");
  world.frame(kDt);
  j.take();
  ASSERT_TRUE(r.call_later("ping", 1.0));
  // The delay is 1.0 s of scaled time: 0.5 s pass here, the ten seconds at scale zero add nothing,
  // 0.45 s more make 0.95 with the call still pending, and the last 0.1 s takes it past the end.
  run_seconds(world, 0.5);
  world.time().set_scale(0.0f);
  run_seconds(world, 10.0);
  EXPECT_EQ(world.pending_calls(r, "ping"), 1);
  world.time().set_scale(1.0f);
  run_seconds(world, 0.45);
  EXPECT_EQ(world.pending_calls(r, "ping"), 1);
  run_seconds(world, 0.1);
  EXPECT_EQ(world.pending_calls(r, "ping"), 0);
  EXPECT_EQ(count_lines(j.take(), "a ping"), 1);
}

TEST_F(Time, DelayedCallsRunAfterFrameHooksAndBeforeAfterFrameHooks) {
  Recorder& r = add_recorder(world, j, "a");
  world.frame(kDt);
  j.take();
  // A delay of zero does not run the call on the spot; it waits for its place in the next frame.
  // The later call, due half a frame ahead, falls into the very next frame too.
  r.call_later("ping_with", 0.0, 7);
  world.frame(kDt);
  EXPECT_THAT(j.take_no_steps(), ElementsAre("a frame", "a ping 7", "a after"));
  r.call_later("ping_with", kDt / 2, 8);
  world.frame(kDt);
  EXPECT_THAT(j.take_no_steps(), ElementsAre("a frame", "a ping 8", "a after"));
}

TEST_F(Time, UnknownOperationIsRefusedWithAnError) {
  Recorder& r = add_recorder(world, j, "a");
  // Has to exist before the refused call, so that it catches the line that call logs.
  LogCapture log;
  EXPECT_FALSE(r.call_later("no_such_thing", 1.0));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_THAT(log.lines()[0].text, ::testing::HasSubstr("no_such_thing"));
}

TEST_F(Time, CancelWithdrawsEveryPendingCallOfThatName) {
  Recorder& r = add_recorder(world, j, "a");
  r.call_later("ping", 0.5);
  r.call_later("ping", 0.7);
  // "ping" is the beginning of "ping_with", so this call's survival shows that names are matched
  // whole.
  r.call_later("ping_with", 0.6, 1);
  r.cancel_calls("ping");
  run_seconds(world, 1.0);
  std::vector<std::string> lines = j.take();
  EXPECT_EQ(count_lines(lines, "a ping"), 0);
  EXPECT_EQ(count_lines(lines, "a ping 1"), 1);
}

TEST_F(Time, CallsByMemberPointerJoinTheSameQueueInTheOrderTheyBecomeDue) {
  Recorder& r = add_recorder(world, j, "a");
  Waiter& w = add_waiter(world, j);
  j.take();
  // Queued out of order on purpose: by due time they are ring at 0.1, ping at 0.2, ping_with at
  // 0.3, ring_with at 0.4 and ring at 0.5. Both ring calls are cancelled, which leaves three.
  r.call_later(&Recorder::ping_with, 0.3, 3);
  r.call_later("ping", 0.2);
  world.call_later(w, &Waiter::ring, 0.1);
  world.call_later(w, &Waiter::ring_with, 0.4, 4);
  world.call_later(w, &Waiter::ring, 0.5);
  world.cancel_calls(w, &Waiter::ring);  // by the same pointer; ring_with stays
  run_seconds(world, 1.0);
  std::vector<std::string> calls;
  for (const std::string& line : j.take_no_steps()) {
    // The recorder also writes its frame hooks, so only the lines of the delayed calls are kept.
    if (line.find("ping") != std::string::npos || line.find("ring") != std::string::npos) {
      calls.push_back(line);
    }
  }
  EXPECT_THAT(calls, ElementsAre("a ping", "a ping 3", "ring 4"));
}

// A member of another type is broken wiring: assert_test.cpp.
TEST_F(Time, ACallByMemberPointerDiesWithItsComponent) {
  Waiter& w = add_waiter(world, j);
  world.call_later(w, &Waiter::ring, 0.2);
  // Removed before any frame has run, while the call still has 0.2 s to wait.
  world.remove(w.object());
  j.take();
  run_seconds(world, 0.5);
  EXPECT_EQ(count_lines(j.take(), "ring"), 0);
}

TEST_F(Time, DelayedCallOnAnInactiveObjectStillRunsButNotOnARemovedOne) {
  Recorder& inactive = add_recorder(world, j, "inactive");
  Recorder& removed = add_recorder(world, j, "removed");
  inactive.call_later("ping", 0.2);
  removed.call_later("ping", 0.2);
  // Switching an object off leaves its delayed calls running, whereas it ends its routines, as a
  // later test checks.
  inactive.object().set_active(false);
  world.remove(removed.object());
  run_seconds(world, 0.5);
  std::vector<std::string> lines = j.take();
  EXPECT_GE(count_lines(lines, "inactive ping"), 1);
  EXPECT_EQ(count_lines(lines, "removed ping"), 0);
}

TEST_F(Time, WaitRoutineCountsScaledTimeAndStandsStillAtScaleZero) {
  Waiter& w = add_waiter(world, j);
  w.start_routine(w.wait_then_note(1.0));
  EXPECT_THAT(j.take(), ElementsAre("began"));
  run_seconds(world, 0.5);
  world.time().set_scale(0.0f);
  run_seconds(world, 5.0);
  EXPECT_TRUE(j.take().empty());
  world.time().set_scale(1.0f);
  int frames = 0;
  // Stops at the routine's first new line. The limit of 100 ends the loop even if the routine
  // never resumes.
  while (j.lines.empty() && frames < 100) {
    world.frame(kDt);
    ++frames;
  }
  EXPECT_NEAR(frames, 30, 1);  // the remaining 0.5 s
  EXPECT_THAT(j.take(), ElementsAre("waited"));
  world.frame(kDt);
  EXPECT_THAT(j.take(), ElementsAre("next frame"));
  // A routine that has run to its end no longer counts as running.
  EXPECT_EQ(world.running_routines(w), 0);
}

TEST_F(Time, WaitingZeroSecondsResumesOnAFollowingFrame) {
  Waiter& w = add_waiter(world, j);
  w.start_routine(w.wait_then_note(0.0));
  // Drops "began", so that "waited" has to come from the one frame that follows.
  j.take();
  world.frame(kDt);
  EXPECT_THAT(j.take(), ElementsAre("waited"));
}

TEST_F(Time, RoutineStopsWhenItsObjectIsSwitchedOffAndDoesNotComeBack) {
  Waiter& w = add_waiter(world, j);
  w.start_routine(w.wait_then_note(0.1));
  w.object().set_active(false);
  // The routine is gone as soon as the object is switched off, with no frame in between, and
  // switching it on again does not revive it.
  EXPECT_EQ(world.running_routines(w), 0);
  w.object().set_active(true);
  run_seconds(world, 1.0);
  EXPECT_THAT(j.take(), ElementsAre("began"));
}

TEST_F(Time, RoutineKeepsRunningWhenOnlyItsBehaviourIsDisabled) {
  Waiter& w = add_waiter(world, j);
  w.start_routine(w.wait_then_note(0.1));
  // Disables the component alone and leaves its object active, which is the difference from the
  // test above.
  w.set_enabled(false);
  run_seconds(world, 0.5);
  EXPECT_THAT(j.take(), ElementsAre("began", "waited", "next frame"));
}

TEST_F(Time, MainThreadQueueRunsPostedWorkAtTheEndOfAFrameInOrder) {
#if defined(WB_NO_THREADS)
  // GTEST_SKIP returns from the test, so no thread is started in such a build.
  GTEST_SKIP() << "this build has no threads";
#endif
  std::vector<int> seen;
  std::thread worker([&] {
    for (int i = 0; i < 100; ++i) {
      // `i` is captured by value because the loop has moved on by the time the work runs; `seen`
      // is captured by reference and outlives the frame that fills it.
      world.main_thread_queue().post([&seen, i] { seen.push_back(i); });
    }
  });
  // Joining first means that only one thread touches `seen` from here on, and that all the work is
  // posted before the frame begins.
  worker.join();
  EXPECT_TRUE(seen.empty());
  world.frame(kDt);
  // An assertion that ends the test, because the loop below reads seen[0] to seen[99].
  ASSERT_EQ(seen.size(), 100u);
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(seen[i], i);
  }
}

}  // namespace
}  // namespace wb::test
