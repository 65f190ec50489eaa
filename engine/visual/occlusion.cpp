#include "engine/visual/occlusion.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/visual/camera.hpp"
#include "engine/visual/model.hpp"

namespace wb {

bool Bounds::contains(const Vec3& p) const {
  return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z &&
         p.z <= max.z;
}

bool Bounds::crosses(const Vec3& a, const Vec3& b) const {
  // Slabs: the part of the segment (0..1) inside each pair of planes, narrowed axis by axis.
  Vec3 d = b - a;
  float enter = 0.0f;
  float leave = 1.0f;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < 1e-7f) {
      if (a[i] < min[i] || a[i] > max[i]) {
        return false;
      }
      continue;
    }
    float t0 = (min[i] - a[i]) / d[i];
    float t1 = (max[i] - a[i]) / d[i];
    if (t0 > t1) {
      std::swap(t0, t1);
    }
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) {
      return false;
    }
  }
  return true;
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

void grow(Bounds& into, bool& any, const Mat4& matrix, const Bounds& local) {
  for (int corner = 0; corner < 8; ++corner) {
    Vec3 p((corner & 1) ? local.max.x : local.min.x, (corner & 2) ? local.max.y : local.min.y,
           (corner & 4) ? local.max.z : local.min.z);
    Vec3 w = Vec3(matrix * Vec4(p, 1.0f));
    if (!any) {
      into = {w, w};
      any = true;
    } else {
      into.min = glm::min(into.min, w);
      into.max = glm::max(into.max, w);
    }
  }
}

}  // namespace

std::optional<Bounds> model_bounds(const Model& model) {
  const std::shared_ptr<const Mesh> mesh = model.mesh();
  if (!mesh) {
    return std::nullopt;
  }
  const std::vector<ObjectRef>& children = model.child_objects();
  Mat4 own = model.object().transform().world_matrix();
  Bounds box;
  bool any = false;
  for (const MeshPart& part : mesh->parts) {
    Mat4 base = own;
    if (part.child >= 0) {
      std::size_t ci = static_cast<std::size_t>(part.child);
      Object* child = ci < children.size() ? children[ci].get() : nullptr;
      if (ci >= children.size() || (child && !child->active_in_hierarchy())) {
        continue;
      }
      if (child) {
        base = child->transform().world_matrix();
      }
    }
    Mat4 matrix = glm::translate(base, part.position) * glm::mat4_cast(part.rotation);
    grow(box, any, matrix, part_box(part));
  }
  if (!any) {
    return std::nullopt;
  }
  return box;
}

bool blocks_view(const Bounds& bounds, const Vec3& eye, const Vec3& focus) {
  return !bounds.contains(focus) && bounds.crosses(eye, focus);
}

std::optional<SightLine> follow_sight_line(const World& world) {
  for (const Component* c : world.find_all<Camera>()) {
    if (!c || !c->live()) {
      continue;
    }
    // The renderer draws from the first live camera; only its line of sight counts.
    auto* follow = c->object().get<FollowCamera>();
    Object* target = follow && follow->live() ? follow->target.get() : nullptr;
    if (!target) {
      return std::nullopt;
    }
    return SightLine{c->object().transform().position(),
                     target->transform().position() + Vec3(0.0f, follow->look_height, 0.0f),
                     target};
  }
  return std::nullopt;
}

bool is_part_of(const Object& object, const Object& target) {
  for (const Object* o = &object; o; o = o->parent()) {
    if (o == &target) {
      return true;
    }
  }
  return false;
}

bool hides_target(const Model& model, const SightLine& sight) {
  const Mesh* mesh = model.mesh().get();
  if (!model.visible || !mesh || !mesh->children.empty() ||
      (sight.target && is_part_of(model.object(), *sight.target))) {
    return false;
  }
  std::optional<Bounds> box = model_bounds(model);
  if (!box) {
    return false;
  }
  Vec3 extent = box->max - box->min;
  if (std::max({extent.x, extent.y, extent.z}) < kSmallProp) {
    return false;
  }
  return blocks_view(*box, sight.eye, sight.focus);
}

std::vector<Model*> blocking_models(World& world) {
  std::vector<Model*> out;
  std::optional<SightLine> sight = follow_sight_line(world);
  if (!sight) {
    return out;
  }
  for (Component* c : world.find_all<Model>()) {
    if (!c || !c->live()) {
      continue;
    }
    auto* model = static_cast<Model*>(c);
    if (hides_target(*model, *sight)) {
      out.push_back(model);
    }
  }
  return out;
}

}  // namespace wb
