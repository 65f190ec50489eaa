#include "engine/visual/model.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

#include "engine/core/describe.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/visual/view_fade.hpp"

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
  rigged_ = mesh_ && !mesh_->children.empty();
  if (created_) {
    build_children();
  }
  if (live()) {
    if (ViewFade* fade = world().system<ViewFade>()) {
      fade->mesh_changed(*this);
    }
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

namespace {

// The part's own box, centred on its offset: shapes by their extents, simple meshes by
// their corner points.
Bounds part_box(const MeshPart& part) {
  if (part.shape == Shape::triangles) {
    if (part.points.empty()) {
      return {};
    }
    Bounds b{part.points.front(), part.points.front()};
    for (const Vec3& p : part.points) {
      b.min = glm::min(b.min, p);
      b.max = glm::max(b.max, p);
    }
    return b;
  }
  Vec3 half = glm::abs(part.size) * 0.5f;
  return {-half, half};
}

// Grows `into` by the world box around a part's own box, the part placed at `position`,
// turned by `rotation` on an object whose local-to-world matrix is `base`: the box's centre
// is carried, and each world half extent is the sum of the local ones weighed by the
// absolute entries of the combined turn and scale, which is where the farthest of the
// eight corners lands.
void grow(Bounds& into, bool& any, const Mat4& base, const Vec3& position, const Quat& rotation,
          const Bounds& local) {
  const glm::mat3 turn = glm::mat3_cast(rotation);
  const glm::mat3 linear = glm::mat3(base) * turn;
  const Vec3 centre = 0.5f * (local.min + local.max);
  const Vec3 half = 0.5f * (local.max - local.min);
  const Vec3 c = Vec3(base * Vec4(position + turn * centre, 1.0f));
  const Vec3 h =
      glm::abs(linear[0]) * half.x + glm::abs(linear[1]) * half.y + glm::abs(linear[2]) * half.z;
  if (!any) {
    into = {c - h, c + h};
    any = true;
  } else {
    into.min = glm::min(into.min, c - h);
    into.max = glm::max(into.max, c + h);
  }
}

constexpr std::uint8_t kChildGone = 0;
constexpr std::uint8_t kChildHidden = 1;
constexpr std::uint8_t kChildShown = 2;

}  // namespace

std::uint64_t Model::children_pose(std::uint64_t version, std::vector<std::uint8_t>& shown) const {
  shown.resize(children_.size());
  for (std::size_t i = 0; i < children_.size(); ++i) {
    const Object* child = children_[i].get();
    if (!child) {
      shown[i] = kChildGone;
      continue;
    }
    shown[i] = child->active_in_hierarchy() ? kChildShown : kChildHidden;
    version = std::max(version, child->transform().version());
  }
  return version;
}

const ModelBounds* Model::refresh_bounds() const {
  if (!mesh_) {
    return nullptr;
  }
  BoundsCache& cache = bounds_;
  // Versions come from one clock that only goes forward, so a move anywhere among the
  // transforms raises their highest.
  std::uint64_t version = object().transform().version();
  bool same = cache.made && cache.mesh == mesh_.get();
  if (!children_.empty()) {
    version = children_pose(version, cache.scratch);
    same = same && cache.shown == cache.scratch;
  }
  if (!same || cache.version != version) {
    cache.mesh = mesh_.get();
    cache.version = version;
    cache.shown.swap(cache.scratch);
    make_bounds();
    cache.made = true;
  }
  return cache.any ? &cache.bounds : nullptr;
}

void Model::make_bounds() const {
  BoundsCache& cache = bounds_;
  const Mat4 own = object().transform().world_matrix();
  Mat4 child_matrix(1.0f);
  Bounds box;
  bool any = false;
  for (const MeshPart& part : mesh_->parts) {
    const Mat4* base = &own;
    if (part.child >= 0) {
      const auto ci = static_cast<std::size_t>(part.child);
      if (ci >= children_.size() || cache.shown[ci] == kChildHidden) {
        continue;
      }
      if (cache.shown[ci] == kChildShown) {
        child_matrix = children_[ci].get()->transform().world_matrix();
        base = &child_matrix;
      }
    }
    grow(box, any, *base, part.position, part.rotation, part_box(part));
  }
  cache.any = any;
  cache.bounds = {box, BoundingSphere::around(box)};
}

}  // namespace wb
