/*
 * Describes Threat to the type registry with its bar alone; the two measured values are not
 * registered.
 */
#include "game/combat/Threat.hpp"

#include "engine/core/describe.hpp"

namespace game {

const wb::TypeInfo& Threat::static_type() {
  static const wb::TypeInfo info =
      wb::describe<Threat>("Threat").field("bar", &Threat::bar).build();
  return info;
}

}  // namespace game
