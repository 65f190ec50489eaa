#pragma once
// Sits in the intro scene: 23.7 s of scaled time after the scene starts it returns to the
// menu scene (build number 0). A skip button may call `mnuCaller` at once.

#include "engine/core/component.hpp"

namespace game {

class menuCaller : public wb::Component {
  WB_TYPE(menuCaller)
 public:
  // Length of the intro, in seconds of scaled time.
  static constexpr double kIntroSeconds = 23.7;

  void on_start() override;
  // Loads the menu scene, replacing the current scene.
  void mnuCaller();
};

}  // namespace game
