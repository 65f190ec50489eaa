/*
 * Decides which models stand in the sight line, cheapest tests first. The live camera and its
 * target become a segment; a model is then rejected by its flags, its ancestry, its bounding
 * sphere and last its box. ViewFade enters at the box step after its own sphere test, so both
 * paths share that rule.
 */
#include "engine/visual/occlusion.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/visual/camera.hpp"
#include "engine/visual/model.hpp"

namespace wb {

bool blocks_view(const Bounds& bounds, const Vec3& eye, const Vec3& focus) {
  return !bounds.contains(focus) && bounds.crosses(eye, focus);
}

std::optional<SightLine> follow_sight_line(const World& world) {
  // The renderer draws from the first live camera; only its line of sight counts.
  const Camera* camera = live_camera(world);
  const auto* follow = camera ? camera->object().get<FollowCamera>() : nullptr;
  const Object* target = follow && follow->live() ? follow->target.get() : nullptr;
  if (!target) {
    return std::nullopt;
  }
  const Vec3 eye = camera->object().transform().position();
  // The lift is along world up, whatever the target's rotation: a target at (2, 0, 5) with
  // look_height 1.5 gives the focus (2, 1.5, 5).
  const Vec3 focus = target->transform().position() + Vec3(0.0f, follow->look_height, 0.0f);
  return SightLine{eye, focus, target, Segment::between(eye, focus)};
}

bool is_part_of(const Object& object, const Object& target) {
  // Starts at the object itself, so the target counts as its own part.
  for (const Object* o = &object; o; o = o->parent()) {
    if (o == &target) {
      return true;
    }
  }
  return false;
}

bool hides_target(const Model& model, const SightLine& sight) {
  // The target's own parts move with it: they are left out before their bounds are asked.
  if (!model.visible || !model.has_mesh() || model.rigged() ||
      (sight.target && is_part_of(model.object(), *sight.target))) {
    return false;
  }
  const ModelBounds* bounds = model.world_bounds();
  return bounds && bounds->sphere.may_cross(sight.segment) && bounds_block_sight(*bounds, sight);
}

bool bounds_block_sight(const ModelBounds& bounds, const SightLine& sight) {
  const Vec3 extent = bounds.box.max - bounds.box.min;
  // The largest side decides, so a pole 0.1 by 3 by 0.1 is still tested while a 0.5 cube is
  // dropped. The box is in world space, so scaling a prop can move it across the limit.
  if (std::max({extent.x, extent.y, extent.z}) < kSmallProp) {
    return false;
  }
  return blocks_view(bounds.box, sight.eye, sight.focus);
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
