/*
 * Shows the shared enemy count on its label and decides nothing itself; scripts such as level_4
 * lower the count and test it for 0.
 */
#include "game/levels/completelevel.hpp"

#include <string>

#include "engine/core/describe.hpp"
#include "engine/ui/elements.hpp"

namespace game {

const wb::TypeInfo& completelevel::static_type() {
  static const wb::TypeInfo info = wb::describe<completelevel>("completelevel")
                                       .field("enemy_left", &completelevel::enemy_left)
                                       .field("totalenemy", &completelevel::totalenemy)
                                       .build();
  return info;
}

void completelevel::on_frame() {
  if (wb::Text* label = enemy_left.get()) {
    label->set_text(std::to_string(totalenemy));
  }
}

}  // namespace game
