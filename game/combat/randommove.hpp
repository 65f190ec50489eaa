#pragma once
// A wanderer: in every physics step in which its navigation agent has no path, it picks a
// random walkable point (area type 0) within about 50 units and walks there.
//
// It never sets the agent's speed: the mission scripts do. A mission script switches the
// wanderer off while it drives the creature itself.

#include "engine/core/component.hpp"
#include "engine/core/handles.hpp"

namespace wb {
class NavAgent;
}  // namespace wb

namespace game {

class randommove : public wb::Component {
  WB_TYPE(randommove)
 public:
  // How far from the wanderer a new destination is drawn, and how far from the drawn point
  // the walkable mesh is searched.
  static constexpr float kRange = 50.0f;
  // Walkable-mesh areas a destination may lie on: area type 0 only.
  static constexpr int kAreaMask = 1;

  // Cache of the wanderer's own navigation agent, filled on first use.
  wb::ComponentRef<wb::NavAgent> m_Agent;

  // The wanderer's navigation agent, filling the cache first when it is empty.
  wb::ComponentRef<wb::NavAgent> Agent() const;

  void on_physics_step() override;

  // Picks a new destination: a random point within kRange of the wanderer, moved to the
  // nearest walkable point within kRange of it. When no walkable point lies that near, the
  // destination is left alone, so the agent stays without a path and the next step draws
  // again.
  void RandomBot();
};

}  // namespace game
