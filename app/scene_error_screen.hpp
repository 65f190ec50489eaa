#pragma once
// What the window shows when a scene cannot be built as it loads (a file broken after the
// content check that a start believed): instead of an empty world that passes for the scene,
// a screen that names the scene's errors, file:line:column, and a button back to the start
// scene. The headless runner ends with exit code 1 on the same errors (SceneFailureSource);
// behind an error screen the world plays on, empty but for what survives loads.
//
// One per world, installed with the engine's systems. Main thread.

#include "engine/core/component.hpp"
#include "engine/core/system.hpp"

namespace app {

class SceneErrorScreen final : public wb::System {
 public:
  wb::Stage stage() const override { return wb::Stage::ui; }
  // After a load that failed (World::scene_errors), puts up the screen.
  void on_scene_loaded(wb::World& world) override;
};

// The screen's button: loads the start scene (build number 0). Its object is named "Back",
// so the back action (Escape, a gamepad's back) presses it too.
class SceneErrorBack final : public wb::Component {
  WB_TYPE(SceneErrorBack)
 public:
  void back_to_start();
};

}  // namespace app
