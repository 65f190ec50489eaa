/*
 * Reacts to the player reaching the goal: the chaser's stop is set to 0, the clear is raised with
 * its two delays, and the panel operations fetch the level controller only when they run.
 */
#include "game/levels/ontriggerclear.hpp"

#include "engine/core/describe.hpp"
#include "engine/core/world.hpp"
#include "game/levels/level_3.hpp"
#include "game/levels/mission_steps.hpp"

namespace game {

const wb::TypeInfo& ontriggerclear::static_type() {
  static const wb::TypeInfo info = wb::describe<ontriggerclear>("ontriggerclear")
                                       .field("idlee", &ontriggerclear::idlee)
                                       .op("emptyscreen", &ontriggerclear::emptyscreen)
                                       .op("clearscreen", &ontriggerclear::clearscreen)
                                       .build();
  return info;
}

void ontriggerclear::on_start() {
  idlee = 1;
}

void ontriggerclear::on_trigger_entry(wb::Object& other) {
  if (other.tag() != "Player") {
    return;
  }
  idlee = 0;
  // A world without a level_3 skips only this step; the clear below is raised either way.
  if (level_3* chaser = world().find<level_3>()) {
    chaser->stop = 0;
  }
  raise_clear(*this, kEmptyAfter, kClearAfter);
}

void ontriggerclear::emptyscreen() {
  open_empty_panel(level_controller(world()));
}

void ontriggerclear::clearscreen() {
  open_clear_panel(level_controller(world()));
}

}  // namespace game
