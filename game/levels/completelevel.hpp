#pragma once
// The enemy counter of a level won by killing every counted enemy: `totalenemy` starts at
// the scene's number of counted enemies, each death lowers it by one (the mission scripts
// do), and the enemies-left label shows it every frame, negative values included.
// One per scene; the mission scripts find it by type.

#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/handles.hpp"

namespace wb {
class Text;
}

namespace game {

class completelevel : public wb::Component {
  WB_TYPE(completelevel)
 public:
  wb::ComponentRef<wb::Text> enemy_left;
  std::int32_t totalenemy = 0;

  void on_frame() override;
};

}  // namespace game
