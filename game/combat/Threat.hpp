#pragma once
// Marks a creature that bites the player, for the level's warnings (FightFeedback): one
// that closes in is marked on the screen, and pointed to from the screen's edge while it is
// off the screen. The warnings keep here what they measured of it last.

#include <limits>

#include "engine/core/component.hpp"
#include "engine/core/handles.hpp"

namespace game {

class Threat : public wb::Component {
  WB_TYPE(Threat)
 public:
  // Its health display, which marks it by itself while it shows; empty: it has none.
  wb::ObjectRef bar;

  // Kept by FightFeedback: the distance to the player when last measured (negative: never),
  // and the game time it was last seen closing in (never, at first).
  float last_distance = -1.0f;
  double closing_at = -std::numeric_limits<double>::infinity();
};

}  // namespace game
