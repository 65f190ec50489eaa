#pragma once
// Watches a headless run for a scene that could not be built as it loaded
// (World::scene_errors): the run ends before the next frame, every error line goes to
// standard error ("wildbite: scenes/level3.yaml:4:15: expected ..."), and the exit code is
// 1. So a runner never goes on in an empty world as if the scene had loaded. A window puts
// up its error screen instead (app/scene_error_screen.hpp).

#include "app/driver/driver.hpp"

namespace app {

class SceneFailureSource final : public InputSource {
 public:
  bool feed(Driver& driver) override;
  int finish(Driver& driver, int code) override;

 private:
  bool failed_ = false;
};

}  // namespace app
