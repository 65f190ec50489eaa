/*
 * Runs a patroller as a machine of two states, one update per frame. Walking turns and steps the
 * transform until the point is near, then draws a waiting time and switches to waiting; waiting
 * counts that time down, moves the index on and switches back. A switch also starts a clip of the
 * new state's list, and the new state's update first runs in the next frame.
 */
#include "game/combat/PatrolBehavior.hpp"

#include "engine/anim/clip.hpp"
#include "engine/anim/clip_animation.hpp"
#include "engine/core/describe.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/body.hpp"

namespace game {

const wb::TypeInfo& PatrolBehavior::static_type() {
  // The state names stand in the order of the enum's values, 0 then 1, so a new state needs its
  // name in the same place.
  static const wb::TypeInfo info =
      wb::describe<PatrolBehavior>("PatrolBehavior")
          .field("patrolPoints", &PatrolBehavior::patrolPoints)
          .field("patrolWalkSpeed", &PatrolBehavior::patrolWalkSpeed)
          .field("patrolWalkAnimationList", &PatrolBehavior::patrolWalkAnimationList)
          .field("patrolIdleAnimationList", &PatrolBehavior::patrolIdleAnimationList)
          .field("delayAtPatrolPointMin", &PatrolBehavior::delayAtPatrolPointMin)
          .field("delayAtPatrolPointMax", &PatrolBehavior::delayAtPatrolPointMax)
          .enum_field("patrolBehaviorState", &PatrolBehavior::patrolBehaviorState,
                      {"MovingToNextPatrolPoint", "WaitingForNextMove"})
          .field("patrolPointIndex", &PatrolBehavior::patrolPointIndex)
          .field("timeToWaitBeforeNextMove", &PatrolBehavior::timeToWaitBeforeNextMove)
          .reading("GetCurrentDestination", &PatrolBehavior::GetCurrentDestination)
          .op("PlayRandomWalkAnimation", &PatrolBehavior::PlayRandomWalkAnimation)
          .op("PlayRandomIdleAnimation", &PatrolBehavior::PlayRandomIdleAnimation)
          .op("ChooseNextDestination", &PatrolBehavior::ChooseNextDestination)
          .op("UpdateMovingToNextPatrolPoint", &PatrolBehavior::UpdateMovingToNextPatrolPoint)
          .op("UpdateWaitingForNextMove", &PatrolBehavior::UpdateWaitingForNextMove)
          .build();
  return info;
}

void PatrolBehavior::on_start() {
  patrolBehaviorState = PatrolBehaviorState::MovingToNextPatrolPoint;
  patrolPointIndex = 0;
  timeToWaitBeforeNextMove = -1.0f;
  PlayRandomWalkAnimation();
}

void PatrolBehavior::on_frame() {
  // Repeated per frame, so gravity switched on elsewhere lasts until this hook runs again.
  if (wb::Body* body = object().get<wb::Body>()) {
    body->set_use_gravity(false);
  }
  switch (patrolBehaviorState) {
    case PatrolBehaviorState::MovingToNextPatrolPoint:
      UpdateMovingToNextPatrolPoint();
      break;
    case PatrolBehaviorState::WaitingForNextMove:
      UpdateWaitingForNextMove();
      break;
  }
}

wb::Vec3 PatrolBehavior::GetCurrentDestination() const {
  const bool inside =
      patrolPointIndex >= 0 && static_cast<std::size_t>(patrolPointIndex) < patrolPoints.size();
  // With the own position as target the distance after one ordinary step is tiny, so a missing
  // point counts as reached and the patroller goes on to wait.
  const wb::Object* point =
      inside ? patrolPoints[static_cast<std::size_t>(patrolPointIndex)].get() : nullptr;
  return point ? point->transform().position() : object().transform().position();
}

void PatrolBehavior::ChooseNextDestination() {
  ++patrolPointIndex;
  // Three points give 0, 1, 2, 0. The comparison also brings the index back to 0 when the list is
  // empty or has shrunk.
  if (patrolPointIndex >= static_cast<std::int32_t>(patrolPoints.size())) {
    patrolPointIndex = 0;
  }
}

void PatrolBehavior::UpdateMovingToNextPatrolPoint() {
  wb::Transform& t = object().transform();
  const wb::Vec3 target = GetCurrentDestination();
  const wb::Vec3 to_target = target - t.position();
  // At the point itself there is no direction to face, so the last rotation stays.
  if (glm::length(to_target) > 1e-6f) {
    // The full direction, up and down included: a patroller flies straight at its point.
    t.set_rotation(wb::look_rotation(to_target));
  }
  // Uses the forward direction just set, so the turn must come first. At speed 2 and 60 frames a
  // second a step is about 0.033 units; it has to stay small against kArriveDistance, or a step
  // could carry the patroller over the point.
  t.set_position(t.position() + t.forward() * (patrolWalkSpeed * world().time().frame_time()));
  if (wb::distance(t.position(), target) < kArriveDistance) {
    timeToWaitBeforeNextMove =
        world().random().range_real(delayAtPatrolPointMin, delayAtPatrolPointMax);
    patrolBehaviorState = PatrolBehaviorState::WaitingForNextMove;
    PlayRandomIdleAnimation();
  }
}

void PatrolBehavior::UpdateWaitingForNextMove() {
  timeToWaitBeforeNextMove -= world().time().frame_time();
  // Zero still waits: 1.0 s left with frames of 0.5 s gives 0.5, 0 and -0.5, so the next leg
  // begins in the third frame.
  if (timeToWaitBeforeNextMove < 0.0f) {
    ChooseNextDestination();
    patrolBehaviorState = PatrolBehaviorState::MovingToNextPatrolPoint;
    PlayRandomWalkAnimation();
  }
}

void PatrolBehavior::PlayRandomWalkAnimation() {
  play_random(patrolWalkAnimationList);
}

void PatrolBehavior::PlayRandomIdleAnimation() {
  play_random(patrolIdleAnimationList);
}

void PatrolBehavior::play_random(const std::vector<std::shared_ptr<const wb::Clip>>& clips) {
  wb::ClipAnimation* anim = object().get<wb::ClipAnimation>();
  // Without a clip animation or clips the patrol goes on and whatever plays is left alone.
  if (!anim || clips.empty()) {
    return;
  }
  // The upper bound passed is the list's size, so the index relies on range_int leaving that value
  // out.
  const auto i = static_cast<std::size_t>(
      world().random().range_int(0, static_cast<std::int32_t>(clips.size())));
  // Drawing an empty slot changes nothing, and the previous clip keeps playing.
  if (clips[i]) {
    anim->cross_fade(clips[i]->name(), kClipFade, wb::FadeMode::all_layers);
  }
}

}  // namespace game
