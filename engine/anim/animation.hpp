#pragma once
// The Animation system: after the frame's after-frame hooks it advances every live
// "ClipAnimation" by the frame time (scaled: it stands still while the time scale is 0) and
// writes the poses. Install one per world: world.add_system(std::make_unique<wb::Animation>()).

#include "engine/core/world.hpp"

namespace wb {

class Animation : public System {
 public:
  Stage stage() const override { return Stage::animation; }
  void on_after_frame(World& world, float frame_time) override;
};

}  // namespace wb
