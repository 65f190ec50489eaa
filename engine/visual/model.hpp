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

#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handles.hpp"
#include "engine/visual/material.hpp"
#include "engine/visual/mesh.hpp"

namespace wb {

class Model : public Component {
  WB_TYPE(Model)
 public:
  float shadow = -1.0f;
  bool visible = true;
  // How far the model has faded (0 solid .. 1 as faded as it goes) because it stands
  // between the follow camera and the player; kept by the ViewFade system (view_fade.hpp).
  float view_fade = 0.0f;

  std::shared_ptr<const Mesh> mesh() const { return mesh_; }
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

  void on_create() override;

 private:
  void build_children();

  std::shared_ptr<const Mesh> mesh_;
  std::shared_ptr<const Material> material_;
  bool created_ = false;
  std::vector<ObjectRef> children_;
};

}  // namespace wb
