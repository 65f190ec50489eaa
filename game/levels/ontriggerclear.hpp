#pragma once
// The level 3 goal: a trigger volume. Every entry of the player pays 50 coins, stores the
// level as cleared and schedules the empty panel after 2 s and the clear panel after 4 s;
// the first entry also stops every chaser for good (`idlee` 0). The clear panel opens once
// per level load; an empty panel that a later entry schedules does not replace it.

#include <cstdint>

#include "engine/core/component.hpp"

namespace game {

class ontriggerclear : public wb::Component {
  WB_TYPE(ontriggerclear)
 public:
  static constexpr double kEmptyAfter = 2.0;
  static constexpr double kClearAfter = 4.0;

  // 1 from scene start; 0 once the player has entered the goal.
  std::int32_t idlee = 1;

  void on_start() override;
  void on_trigger_entry(wb::Object& other) override;

  void emptyscreen();
  void clearscreen();
};

}  // namespace game
