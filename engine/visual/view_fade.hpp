#pragma once
// ViewFade: props between the follow camera and the player fade out of the way, so the
// player stays in sight behind a tree. Part of the world's frame: it runs with the systems'
// after-frame update, after the after-frame hooks have moved the follow camera and after
// animation has posed the models (install it after the Animation system), so the renderer
// only reads Model::view_fade.
//
// A model that hides the target (occlusion.hpp) eases its view_fade towards 1 over
// kFadeSeconds of real time, and back towards 0 once it no longer does; it is drawn with
// view_opacity(). Install one per world: world.add_system(std::make_unique<wb::ViewFade>()).
// Main thread only.

#include "engine/core/world.hpp"

namespace wb {

class Model;

// How much of a prop that stands between the eye and the player still shows.
inline constexpr float kBlockingOpacity = 0.28f;
// How long a prop takes to fade out of the way, and back (real seconds).
inline constexpr float kFadeSeconds = 0.2f;

// The opacity a model is drawn with: 1 when solid, down to kBlockingOpacity when faded.
float view_opacity(const Model& model);

class ViewFade : public System {
 public:
  Stage stage() const override { return Stage::visuals; }
  void on_after_frame(World& world, float frame_time) override;
};

}  // namespace wb
