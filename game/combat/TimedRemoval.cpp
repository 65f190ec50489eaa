/*
 * Hands the whole wait to the world in one call at start, so it needs no countdown of its own.
 */
#include "game/combat/TimedRemoval.hpp"

#include "engine/core/describe.hpp"
#include "engine/core/world.hpp"

namespace game {

const wb::TypeInfo& TimedRemoval::static_type() {
  static const wb::TypeInfo info =
      wb::describe<TimedRemoval>("TimedRemoval").field("life", &TimedRemoval::life).build();
  return info;
}

void TimedRemoval::on_start() {
  world().remove(object(), life);
}

}  // namespace game
