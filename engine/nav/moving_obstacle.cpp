#include "engine/nav/moving_obstacle.hpp"

#include <DetourCommon.h>
#include <DetourCrowd.h>

#include "engine/nav/navigation.hpp"

namespace wb {

namespace {

// A move faster than this between two frames is a jump (a teleport, a scene start), not
// a speed the agents should anticipate.
constexpr float kMaxAnticipatedSpeed = 30.0f;

}  // namespace

const TypeInfo& MovingObstacle::static_type() {
  static const TypeInfo info = describe<MovingObstacle>("MovingObstacle")
                                   .field("radius", &MovingObstacle::radius)
                                   .field("height", &MovingObstacle::height)
                                   .build();
  return info;
}

void MovingObstacle::before_crowd(Navigation& nav, float frame_time) {
  const bool in_crowd = slot_ >= 0 && epoch_ == nav.crowd_epoch();
  if (!live()) {
    if (in_crowd) {
      nav.leave_crowd(slot_);
    }
    slot_ = -1;
    return;
  }
  const Vec3 now = object().transform().position();
  if (!in_crowd) {
    dtCrowdAgentParams params = Navigation::crowd_agent_params(radius, height, 0.0f);
    params.updateFlags = 0;
    slot_ = nav.join_crowd(*this, Navigation::MemberKind::obstacle, now, params);
    if (slot_ < 0) {
      return;
    }
    epoch_ = nav.crowd_epoch();
    last_ = now;
  }
  dtCrowdAgent* ag = nav.crowd()->getEditableAgent(slot_);
  // Not walking: the crowd neither steers nor moves it, but its neighbours see it.
  ag->state = DT_CROWDAGENT_STATE_INVALID;
  ag->params.radius = radius;
  ag->params.height = height;
  dtVcopy(ag->npos, &now.x);
  Vec3 velocity(0.0f);
  if (frame_time > 0.0f) {
    velocity = (now - last_) / frame_time;
    velocity.y = 0.0f;
    if (glm::length(velocity) > kMaxAnticipatedSpeed) {
      velocity = Vec3(0.0f);
    }
  }
  dtVcopy(ag->vel, &velocity.x);
  dtVcopy(ag->nvel, &velocity.x);
  dtVcopy(ag->dvel, &velocity.x);
  last_ = now;
}

}  // namespace wb
