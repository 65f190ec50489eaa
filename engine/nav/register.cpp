/*
 * Hands the registry the static type descriptions of the four navigation component types, one
 * after the other.
 */
#include "engine/nav/register.hpp"

#include "engine/nav/moving_obstacle.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/nav/walkable.hpp"

namespace wb {

void register_nav_types(TypeRegistry& registry) {
  registry.add(Walkable::static_type());
  registry.add(NavObstacle::static_type());
  registry.add(NavAgent::static_type());
  registry.add(MovingObstacle::static_type());
}

}  // namespace wb
