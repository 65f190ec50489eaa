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
//
// A frame costs what moved: the system keeps every live model's bounding sphere beside the
// others with the transform version it was taken at, so a solid prop that stands still and
// wide of the line of sight costs a version comparison and a sphere test, without reading
// the model.

#include <cstdint>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/visual/bounds.hpp"

namespace wb {

class Model;
class Object;
class Transform;

// How much of a prop that stands between the eye and the player still shows.
inline constexpr float kBlockingOpacity = 0.28f;
// How long a prop takes to fade out of the way, and back (real seconds).
inline constexpr float kFadeSeconds = 0.2f;

// The opacity a model is drawn with: 1 when solid, down to kBlockingOpacity when faded.
float view_opacity(const Model& model);

class ViewFade : public System {
 public:
  Stage stage() const override { return Stage::visuals; }
  void on_added(World& world) override;
  void on_component_live(Component& component) override;
  void on_component_stopped(Component& component) override;
  void on_after_frame(World& world, float frame_time) override;

  // The model's mesh changed (Model::set_mesh): its bounds are taken again next frame.
  void mesh_changed(const Model& model);

 private:
  struct Entry {
    Model* model;
    const Transform* transform;  // its object's, whose version says whether it moved
    std::uint64_t version;       // of the transform when `sphere` was taken; 0: take it again
    BoundingSphere sphere;       // radius < 0: never hides (draws nothing, a creature, the
                                 // target's own part)
    bool fading;                 // its view_fade is above 0
  };
  void add(Model& model);
  void refresh(Entry& entry, const Object* target) const;

  std::vector<Entry> entries_;
  const Object* target_ = nullptr;  // the followed target of the last frame
};

}  // namespace wb
