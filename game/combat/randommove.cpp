/*
 * Each physics step reaches the navigation agent through a cached reference and, while it has no
 * path, draws a destination. That cache is the only state kept here, so a failed draw leaves
 * nothing to clean up.
 */
#include "game/combat/randommove.hpp"

#include "engine/core/describe.hpp"
#include "engine/core/world.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/nav/navigation.hpp"

namespace game {

const wb::TypeInfo& randommove::static_type() {
  static const wb::TypeInfo info = wb::describe<randommove>("randommove")
                                       .field("m_Agent", &randommove::m_Agent)
                                       .reading("Agent", &randommove::Agent)
                                       .op("RandomBot", &randommove::RandomBot)
                                       .build();
  return info;
}

wb::ComponentRef<wb::NavAgent> randommove::Agent() const {
  if (!m_Agent) {
    // The cache is filled by whoever reads it first, the runner included.
    const_cast<randommove*>(this)->m_Agent = object().get<wb::NavAgent>();
  }
  return m_Agent;
}

void randommove::on_physics_step() {
  wb::NavAgent* agent = Agent().get();
  if (!agent || agent->has_path()) {
    return;
  }
  RandomBot();
}

void randommove::RandomBot() {
  wb::NavAgent* agent = Agent().get();
  wb::Navigation* nav = world().system<wb::Navigation>();
  if (!agent || !nav) {
    return;
  }
  // The offset is a random vector inside the unit sphere times 50, so the probe may hang above or
  // lie below the ground. Snapping can add another 50 units, which puts the destination at most
  // 100 from the wanderer.
  const wb::Vec3 probe =
      object().transform().position() + world().random().inside_unit_sphere() * kRange;
  if (std::optional<wb::Vec3> point = nav->nearest_point(probe, kRange, kAreaMask)) {
    agent->set_destination(*point);
  }
}

}  // namespace game
