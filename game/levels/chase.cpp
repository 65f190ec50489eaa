/*
 * Drives one animal for one frame from the distance it is given: hunt, hunt and bite, or roam. No
 * state is kept between calls, so each outcome sets the agent, the wanderer and the display again.
 */
#include "game/levels/chase.hpp"

#include "engine/anim/clip_animation.hpp"
#include "engine/core/world.hpp"
#include "engine/nav/nav_agent.hpp"
#include "game/combat/randommove.hpp"
#include "game/state/objects.hpp"

namespace game {

void chase_step(wb::Component& script, const wb::ObjectRef& player, float d,
                const ChaseClips& clips, const wb::ObjectRef& firepoint, const BiteRay& bite_ray,
                std::optional<wb::RayHit>& hit, const wb::ObjectRef& health_display) {
  wb::Object& self = script.object();
  wb::ClipAnimation* anim = self.get<wb::ClipAnimation>();
  wb::NavAgent* agent = self.get<wb::NavAgent>();
  randommove* wanderer = self.get<randommove>();
  const wb::Object* target = player.get();

  if (d <= kChaseReach && target) {
    show(health_display, true);
    if (agent) {
      agent->set_enabled(true);
    }
    fade_to(anim, clips.run);
    if (wanderer) {
      wanderer->set_enabled(false);
    }
    if (agent) {
      agent->set_speed(kChaseSpeed);
      agent->set_destination(target->transform().position());
    }
    // Biting overrides the chase set up just above: at d = 1.5 the agent gets speed 2 and a
    // destination, then is disabled with speed 0.
    if (d <= kChaseBiteReach) {
      if (agent) {
        agent->set_enabled(false);
      }
      fade_to(anim, clips.attack);
      face_player(self, *target);
      if (agent) {
        agent->set_speed(0.0f);
      }
      bite(firepoint, bite_ray, hit, script.world());
    }
    return;
  }
  // A missing player also ends up here, whatever d is. The agent must be enabled again because a
  // bite leaves it off.
  show(health_display, false);
  if (agent) {
    agent->set_speed(kChaseSpeed);
    agent->set_enabled(true);
  }
  if (wanderer) {
    wanderer->set_enabled(true);
  }
  fade_to(anim, clips.walk);
}

}  // namespace game
