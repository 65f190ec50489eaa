/*
 * Switches a companion between standing and following, chosen anew each frame from its distance to
 * the tagged player. The stop distance lies in a record shared through the world, so setting
 * stopDis on one companion changes it for the others too. Start fills that record and fetches the
 * agent and the clip animation the frame step works with.
 */
#include "game/combat/childFollowScript2.hpp"

#include "engine/anim/clip_animation.hpp"
#include "engine/core/describe.hpp"
#include "engine/core/world.hpp"
#include "engine/nav/nav_agent.hpp"

namespace game {

const wb::TypeInfo& childFollowScript2::static_type() {
  static const wb::TypeInfo info = wb::describe<childFollowScript2>("childFollowScript2")
                                       .field("Player", &childFollowScript2::Player)
                                       .field("navMeshAgent", &childFollowScript2::navMeshAgent)
                                       .field("anim", &childFollowScript2::anim)
                                       .property("stopDis", &childFollowScript2::stop_distance,
                                                 &childFollowScript2::set_stop_distance)
                                       .build();
  return info;
}

void childFollowScript2::on_start() {
  // Each companion writes 3 here as it starts, so a late starter resets a distance changed in the
  // meantime for all of them.
  class_wide(world()).stopDis = 3.0f;
  anim = object().get<wb::ClipAnimation>();
  navMeshAgent = object().get<wb::NavAgent>();
}

void childFollowScript2::on_frame() {
  wb::Object* player = world().find_with_tag("Player");
  Player = player ? player->ref() : wb::ObjectRef();
  wb::NavAgent* agent = navMeshAgent.get();
  if (!player || !agent) {
    return;  // a scene without a player or a companion without an agent: nothing to follow
  }
  const wb::Vec3 target = player->transform().position();
  const float d = wb::distance(object().transform().position(), target);
  wb::ClipAnimation* clips = anim.get();
  // The border counts as arrived: at exactly 3 units it stands, at 3.1 it walks.
  if (d <= class_wide(world()).stopDis) {
    agent->set_enabled(false);
    if (clips) {
      clips->cross_fade("idle");
    }
    agent->set_speed(0.0f);
  } else {
    // The standing branch leaves the agent off, so it is switched on again before it gets its
    // destination.
    agent->set_enabled(true);
    agent->set_destination(target);
    agent->set_speed(kFollowSpeed);
    if (clips) {
      clips->cross_fade("move");
    }
  }
}

}  // namespace game
