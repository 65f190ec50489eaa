// The patroller: its cycle of points with waits between 2 and 5 s, the 0.5-unit arrival,
// a single point, resuming after a mission switched it off, and its clips.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/clip_animation.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/body.hpp"
#include "game/combat/PatrolBehavior.hpp"
#include "tests/game/frames.hpp"

namespace game {
namespace {

using test::kDt;

// A looping clip of one second without tracks: it moves nothing, and the tests tell clips apart by
// name.
std::shared_ptr<const wb::Clip> clip(const std::string& name) {
  return std::make_shared<wb::Clip>(name, 1.0f, wb::WrapMode::loop, std::vector<wb::Track>{});
}

// Compares names, not pointers; a null clip is in no list.
bool named_in(const wb::Clip* c, const std::vector<std::shared_ptr<const wb::Clip>>& list) {
  return c && std::any_of(list.begin(), list.end(),
                          [c](const auto& l) { return l->name() == c->name(); });
}

// A patroller at `start` with its rigid body, its clip animation holding two walk and two
// idle clips, and one scene object per patrol point.
struct Patrol {
  wb::World world;
  PatrolBehavior* patrol = nullptr;
  wb::Body* body = nullptr;
  wb::ClipAnimation* anim = nullptr;

  Patrol(const wb::Vec3& start, const std::vector<wb::Vec3>& points) {
    wb::Object& o = world.create_object("Boar");
    o.transform().set_position(start);
    body = &o.add<wb::Body>();
    anim = &o.add<wb::ClipAnimation>();
    patrol = &o.add<PatrolBehavior>();
    patrol->patrolWalkAnimationList = {clip("walk"), clip("run")};
    patrol->patrolIdleAnimationList = {clip("idle"), clip("graze")};
    for (const auto& list : {patrol->patrolWalkAnimationList, patrol->patrolIdleAnimationList}) {
      anim->clips.insert(anim->clips.end(), list.begin(), list.end());
    }
    for (const wb::Vec3& p : points) {
      wb::Object& point = world.create_object("Point");
      point.transform().set_position(p);
      world.awaken(point);
      patrol->patrolPoints.push_back(point.ref());
    }
    // Awakened last, once its lists and points are filled in.
    world.awaken(o);
  }
  wb::Vec3 position() const { return patrol->object().transform().position(); }
  bool waiting() const {
    return patrol->patrolBehaviorState == PatrolBehaviorState::WaitingForNextMove;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      world.frame(kDt);
    }
  }
};

TEST(PatrolBehavior, VisitsItsPointsInACycleAndWaitsTwoToFiveSecondsAtEach) {
  // A, B (up on a ledge: the patroller flies straight at it), C; then A again.
  const std::vector<wb::Vec3> points = {{0, 0, 4}, {4, 2, 4}, {4, 0, 0}};
  Patrol t({0, 0, 0}, points);
  std::vector<int> visits;
  std::vector<double> waits;
  double waited = 0.0;
  float highest = 0.0f;
  // 3600 frames are 60 seconds.
  for (int frame = 0; frame < 60 * 60; ++frame) {
    const bool was_waiting = t.waiting();
    const wb::Vec3 before = t.position();
    t.frames(1);
    highest = std::max(highest, t.position().y);
    if (t.waiting()) {
      // Only the change from walking to waiting counts as a visit, so a long wait is recorded
      // once.
      if (!was_waiting) {
        visits.push_back(t.patrol->patrolPointIndex);
        const wb::Vec3 at = points[static_cast<std::size_t>(t.patrol->patrolPointIndex)];
        EXPECT_LT(wb::distance(t.position(), at), 0.5f) << "visit " << visits.size();
        EXPECT_TRUE(named_in(t.anim->current(0), t.patrol->patrolIdleAnimationList));
        waited = 0.0;
      } else {
        EXPECT_EQ(t.position(), before) << "a waiting patroller stands";
        waited += kDt;
      }
    } else {
      EXPECT_TRUE(named_in(t.anim->current(0), t.patrol->patrolWalkAnimationList));
      if (was_waiting) {
        waits.push_back(waited);
      }
    }
  }
  // Nine visits are three full rounds, so the index is seen to go from 2 back to 0 more than once.
  ASSERT_GE(visits.size(), 9u);
  for (std::size_t i = 0; i < visits.size(); ++i) {
    EXPECT_EQ(visits[i], static_cast<int>(i % 3)) << "visit " << i;
  }
  for (double w : waits) {
    // The wait is summed in whole frames, so it may differ from the real one by a frame either
    // way.
    EXPECT_GE(w, 2.0 - kDt);
    EXPECT_LE(w, 5.0 + kDt);
  }
  // The ledge is at height 2 and counts as reached closer than 0.5, so a patroller that got there
  // was above 1.5.
  EXPECT_GT(highest, 1.5f);
}

TEST(PatrolBehavior, APointCountsAsReachedOnlyCloserThanHalfAUnit) {
  struct Case {
    float gap;
    bool waits;
  };
  // Exactly 0.5 is not yet reached, as the comparison is strict. A gap of 0 checks a patroller
  // already on its point, where there is no direction to walk in.
  for (const Case c : {Case{0.49f, true}, Case{0.5f, false}, Case{0.0f, true}}) {
    Patrol t({0, 0, 0}, {{0, 0, c.gap}});
    // At the default 2 units per second, one frame would cover about 0.03 and turn the gap of 0.5
    // into a reached one.
    t.patrol->patrolWalkSpeed = 0.0f;  // measure the gap as it stands
    t.frames(1);
    EXPECT_EQ(t.waiting(), c.waits) << "gap " << c.gap;
    if (c.waits) {
      // The lower bound leaves room for one frame, about 0.017 s, already counted off the wait.
      EXPECT_GE(t.patrol->timeToWaitBeforeNextMove, 2.0f - 0.02f);
      EXPECT_LE(t.patrol->timeToWaitBeforeNextMove, 5.0f);
    } else {
      // -1 stands for no wait chosen yet.
      EXPECT_EQ(t.patrol->timeToWaitBeforeNextMove, -1.0f);
    }
  }
}

TEST(PatrolBehavior, WalksAtItsSpeedAlongItsForwardDirection) {
  Patrol t({0, 0, 0}, {{10, 0, 0}});
  // One second at 2 units per second; the point at 10 is too far to be reached and cause a wait.
  t.frames(60);
  EXPECT_NEAR(t.position().x, 2.0f, 1e-3f);  // 2 units per second by default
  EXPECT_NEAR(t.patrol->object().transform().forward().x, 1.0f, 1e-5f);
}

TEST(PatrolBehavior, WithOnePointItWaitsAndWalksInPlace) {
  Patrol t({0, 0, 0}, {{0, 0, 3}});
  int legs = 0;
  bool was_waiting = false;
  // Two seconds would cover 4 units, more than the 3 to the point.
  t.frames(120);  // there by now
  for (int frame = 0; frame < 60 * 30; ++frame) {
    t.frames(1);
    EXPECT_EQ(t.patrol->patrolPointIndex, 0);
    EXPECT_LT(wb::distance(t.position(), {0, 0, 3}), 0.5f);
    // Counts the waits that ended, each seen as a change from waiting to walking.
    legs += was_waiting && !t.waiting() ? 1 : 0;
    was_waiting = t.waiting();
  }
  // Even if each wait took the full 5 s, five of them would end within the 30 s.
  EXPECT_GE(legs, 5);  // 30 s of waits of 2 to 5 s, each followed by a walk clip
}

TEST(PatrolBehavior, SwitchedOffAndOnItResumesWhereItWas) {
  Patrol t({0, 0, 0}, {{0, 0, 1}, {0, 0, 8}});
  // The first point is reached after about a quarter of a second, and the wait lasts at least 2 s,
  // so it is still running after one second.
  t.frames(60);
  ASSERT_TRUE(t.waiting());
  const float left = t.patrol->timeToWaitBeforeNextMove;
  t.patrol->set_enabled(false);
  // Ten seconds are longer than the longest wait, so a countdown that went on while switched off
  // would have run out.
  t.frames(600);
  EXPECT_EQ(t.patrol->timeToWaitBeforeNextMove, left);
  t.patrol->set_enabled(true);
  t.frames(1);
  EXPECT_TRUE(t.waiting());
  EXPECT_EQ(t.patrol->patrolPointIndex, 0);
  // Exactly one frame has been taken off, so the old wait went on instead of a new one being
  // chosen.
  EXPECT_NEAR(t.patrol->timeToWaitBeforeNextMove, left - kDt, 1e-5f);
}

TEST(PatrolBehavior, KeepsGravityOffEveryFrame) {
  Patrol t({0, 0, 0}, {{0, 0, 5}});
  t.frames(1);
  EXPECT_FALSE(t.body->use_gravity());
  // Switched on again from outside: setting gravity off just once at the start would not pass the
  // next check.
  t.body->set_use_gravity(true);
  t.frames(1);
  EXPECT_FALSE(t.body->use_gravity());
}

}  // namespace
}  // namespace game
