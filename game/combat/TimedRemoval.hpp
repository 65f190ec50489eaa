#pragma once
// Removes its object `life` seconds of scaled time after it starts: the end of a spawned
// effect (blood, a hit flash). Removal waits while the game is frozen.

#include "engine/core/component.hpp"

namespace game {

class TimedRemoval : public wb::Component {
  WB_TYPE(TimedRemoval)
 public:
  float life = 1.0f;

  void on_start() override;
};

}  // namespace game
