#pragma once
// The stages of the frame, in the order the world runs its systems: every system names one
// (System::stage), and each of the frame's system passes (frame start, physics step, frame,
// after-frame, scene loaded) visits the systems stage by stage, whatever order they were
// installed in. Systems of one stage run in installation order and must not depend on it.
//
// The order the game's rules need, and why:
//   input       first: input queued since the last frame is flushed at the frame's start, so
//               presses run their operations before any behaviour's step of the frame;
//   services    the device's services (preference store retries, sound, opened addresses);
//   physics     the physics world, after the behaviours' physics-step hooks of each step;
//   navigation  agents move after the behaviours' per-frame hooks have set their goals;
//   animation   clips are sampled after the after-frame hooks;
//   visuals     after-frame visuals: props in the follow camera's way fade once the camera
//               has moved and the models are posed;
//   ui          canvases fit the screen the frame ends with;
//   ads         the simulated ad networks report what came due this frame, after the
//               game's own work, and place their banners on the laid-out screen.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/frame_phases.hpp"

namespace wb {

enum class Stage : std::uint8_t {
  input,
  services,
  physics,
  navigation,
  animation,
  visuals,
  ui,
  ads
};
inline constexpr std::size_t kStageCount = 8;

constexpr std::string_view stage_name(Stage stage) {
  constexpr std::array<std::string_view, kStageCount> kNames = {
      "input", "services", "physics", "navigation", "animation", "visuals", "ui", "ads"};
  return kNames[static_cast<std::size_t>(stage)];
}

// The phase a stage's time counts in when the world measures phases.
constexpr FramePhase stage_phase(Stage stage) {
  switch (stage) {
    case Stage::physics:
      return FramePhase::physics;
    case Stage::navigation:
      return FramePhase::navigation;
    case Stage::animation:
      return FramePhase::animation;
    default:
      return FramePhase::other;
  }
}

}  // namespace wb
