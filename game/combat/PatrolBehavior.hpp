#pragma once
// A patroller: walks straight from patrol point to patrol point in a closed cycle at
// patrolWalkSpeed, waits a random delayAtPatrolPointMin..delayAtPatrolPointMax seconds at
// each point, and plays a random walk clip for each leg and a random idle clip for each
// wait.
//
// It moves its transform directly, with no navigation agent, and switches gravity off on
// its rigid body every frame. Switched off and on again (a mission script driving it for a
// while), it resumes in the state, point and remaining wait it had.
//
// Needs a rigid body and a clip animation on its object and non-empty point and clip lists.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handles.hpp"
#include "engine/core/math.hpp"

namespace wb {
class Clip;
}  // namespace wb

namespace game {

// Stored as a 32-bit integer.
enum class PatrolBehaviorState : std::int32_t {
  MovingToNextPatrolPoint = 0,
  WaitingForNextMove = 1,
};

class PatrolBehavior : public wb::Component {
  WB_TYPE(PatrolBehavior)
 public:
  // A point counts as reached closer than this.
  static constexpr float kArriveDistance = 0.5f;
  // Cross-fade of the patrol clips, stopping every other clip.
  static constexpr float kClipFade = 0.2f;

  // The patrol points, visited in list order and then from the first again.
  std::vector<wb::ObjectRef> patrolPoints;
  // Walking speed, units per second.
  float patrolWalkSpeed = 2.0f;
  // Walk clips, one chosen at random per leg; idle clips, one chosen at random per wait.
  std::vector<std::shared_ptr<const wb::Clip>> patrolWalkAnimationList;
  std::vector<std::shared_ptr<const wb::Clip>> patrolIdleAnimationList;
  // Shortest and longest wait at a point, seconds (both ends possible).
  float delayAtPatrolPointMin = 2.0f;
  float delayAtPatrolPointMax = 5.0f;
  PatrolBehaviorState patrolBehaviorState = PatrolBehaviorState::MovingToNextPatrolPoint;
  // The point being walked to or waited at.
  std::int32_t patrolPointIndex = 0;
  // Seconds of waiting left.
  float timeToWaitBeforeNextMove = -1.0f;

  void on_start() override;
  void on_frame() override;

  // Cross-fade a random clip of the walk / idle list on the object's own clip animation.
  void PlayRandomWalkAnimation();
  void PlayRandomIdleAnimation();
  // Position of patrolPoints[patrolPointIndex]; the patroller's own position when that
  // point is missing (an empty list or a removed point).
  wb::Vec3 GetCurrentDestination() const;
  // The next point of the cycle, back to 0 after the last.
  void ChooseNextDestination();
  // One frame of a leg: face the point, step forward, start waiting when it is reached.
  void UpdateMovingToNextPatrolPoint();
  // One frame of a wait: count down, then the next leg.
  void UpdateWaitingForNextMove();

 private:
  void play_random(const std::vector<std::shared_ptr<const wb::Clip>>& clips);
};

}  // namespace game
