#include "engine/visual/model.hpp"

#include "engine/core/describe.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"

namespace wb {

const TypeInfo& Model::static_type() {
  static const TypeInfo info = describe<Model>("Model")
                                   .property("mesh", &Model::mesh, &Model::set_mesh)
                                   .property("material", &Model::material, &Model::set_material)
                                   .field("shadow", &Model::shadow)
                                   .field("visible", &Model::visible)
                                   .build();
  return info;
}

const Material& Model::part_material(const MeshPart& part) const {
  if (part.skin && material_) {
    return *material_;
  }
  static const Material kDefault;
  return part.material ? *part.material : kDefault;
}

float Model::shadow_radius() const {
  if (shadow >= 0.0f) {
    return shadow;
  }
  return mesh_ ? mesh_->shadow : 0.0f;
}

void Model::set_mesh(std::shared_ptr<const Mesh> mesh) {
  if (mesh == mesh_) {
    return;
  }
  mesh_ = std::move(mesh);
  if (created_) {
    build_children();
  }
}

void Model::on_create() {
  created_ = true;
  build_children();
}

void Model::build_children() {
  children_.clear();
  if (!mesh_) {
    return;
  }
  children_.reserve(mesh_->children.size());
  for (const MeshChild& c : mesh_->children) {
    Object* parent = &object();
    if (c.parent >= 0 && static_cast<std::size_t>(c.parent) < children_.size()) {
      if (Object* p = children_[static_cast<std::size_t>(c.parent)].get()) {
        parent = p;
      }
    }
    Object* child = parent->find_child(c.name);
    if (!child) {
      child = &world().create_object(c.name, parent);
      child->transform().set_local_position(c.position);
      child->transform().set_local_rotation(c.rotation);
      child->transform().set_local_scale(c.scale);
    }
    children_.push_back(child->ref());
  }
}

}  // namespace wb
