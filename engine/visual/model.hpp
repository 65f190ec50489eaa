#pragma once
// Model: draws a mesh asset at its object. For a creature it is the skinned model whose
// material the game swaps to dress it in a skin.
//
// When the component is created, and whenever its mesh is set after that, it makes the
// mesh's named children below its object (a child that already exists by that name, say
// one written in the scene, is used as it is and keeps its own pose), so that clips can
// animate the parts by child name and dead bodies can copy the pose child by child. The
// renderer never makes them: it only reads the world.
//
// Registry fields: "mesh" (asset, models/...), "material" (asset, materials/...; empty:
// every part keeps its own look), "shadow" (blob radius; negative: the mesh's own),
// "visible".

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handles.hpp"
#include "engine/core/object.hpp"
#include "engine/visual/bounds.hpp"
#include "engine/visual/material.hpp"
#include "engine/visual/mesh.hpp"

namespace wb {

// The world-space box around every shown part of a model in its current pose, and the
// sphere around that box.
struct ModelBounds {
  Bounds box;
  BoundingSphere sphere;
};

class Model final : public Component {
  WB_TYPE(Model)
 public:
  float shadow = -1.0f;
  bool visible = true;
  // How far the model has faded (0 solid .. 1 as faded as it goes) because it stands
  // between the follow camera and the player; kept by the ViewFade system (view_fade.hpp).
  float view_fade = 0.0f;

  std::shared_ptr<const Mesh> mesh() const { return mesh_; }
  // Whether it has a mesh, and whether that mesh is a rig (child objects that clips animate,
  // as a creature's), asked without taking a share of the mesh.
  bool has_mesh() const { return mesh_ != nullptr; }
  bool rigged() const { return rigged_; }
  // Sets the mesh; once the component has been created its child objects follow at once.
  void set_mesh(std::shared_ptr<const Mesh> mesh);

  std::shared_ptr<const Material> material() const { return material_; }
  // The material of the skin parts; nullptr gives every part its own look again.
  void set_material(std::shared_ptr<const Material> material) { material_ = std::move(material); }

  // The look of one part as it is drawn now.
  const Material& part_material(const MeshPart& part) const;
  // The blob shadow radius as drawn (0: none).
  float shadow_radius() const;

  // The object each part rides on, one per mesh child (index as in Mesh::children); an
  // entry whose object no longer exists draws its parts at the model's own object.
  const std::vector<ObjectRef>& child_objects() const { return children_; }

  // Where the model stands: nullptr when it draws nothing. Kept from one call to the next and
  // made again only when the model's transform or that of a child it draws parts on moved
  // (Transform::version), a child was shown, hidden or removed, or the mesh changed, so a prop
  // that stands still costs a comparison. Valid until the next call.
  const ModelBounds* world_bounds() const {
    const BoundsCache& cache = bounds_;
    if (children_.empty() && cache.made && cache.mesh == mesh_.get() &&
        cache.version == object().transform().version()) {
      return cache.any ? &cache.bounds : nullptr;  // asked of every prop each frame
    }
    return refresh_bounds();
  }

  void on_create() override;

 private:
  friend class ViewFade;
  static constexpr std::uint32_t kNoFadeSlot = UINT32_MAX;

  void build_children();
  // The highest of `version` and the children's transform versions, and whether each child
  // is gone (0), hidden (1) or shown (2), into `shown`.
  std::uint64_t children_pose(std::uint64_t version, std::vector<std::uint8_t>& shown) const;
  const ModelBounds* refresh_bounds() const;
  void make_bounds() const;

  std::shared_ptr<const Mesh> mesh_;
  std::shared_ptr<const Material> material_;
  bool rigged_ = false;
  bool created_ = false;
  std::uint32_t fade_slot_ = kNoFadeSlot;  // its entry in the world's ViewFade
  std::vector<ObjectRef> children_;

  struct BoundsCache {
    ModelBounds bounds;
    bool any = false;  // a part is shown
    bool made = false;
    const Mesh* mesh = nullptr;
    std::uint64_t version = 0;
    std::vector<std::uint8_t> shown;  // of each child, as when made
    std::vector<std::uint8_t> scratch;
  };
  mutable BoundsCache bounds_;
};

}  // namespace wb
