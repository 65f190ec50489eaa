#include "engine/visual/view_fade.hpp"

#include <algorithm>
#include <optional>

#include "engine/visual/model.hpp"
#include "engine/visual/occlusion.hpp"

namespace wb {

float view_opacity(const Model& model) {
  return 1.0f - model.view_fade * (1.0f - kBlockingOpacity);
}

void ViewFade::on_added(World& world) {
  world.watch_lifetimes(Model::static_type(), *this);
  for (Model* model : world.find_all<Model>()) {
    if (model && model->live()) {
      add(*model);
    }
  }
}

void ViewFade::on_component_live(Component& component) {
  add(static_cast<Model&>(component));
}

void ViewFade::add(Model& model) {
  if (model.fade_slot_ != Model::kNoFadeSlot) {
    return;
  }
  model.fade_slot_ = static_cast<std::uint32_t>(entries_.size());
  entries_.push_back({&model, &model.object().transform(), 0, {}, model.view_fade > 0.0f});
}

void ViewFade::on_component_stopped(Component& component) {
  auto& model = static_cast<Model&>(component);
  const std::uint32_t slot = model.fade_slot_;
  if (slot == Model::kNoFadeSlot) {
    return;
  }
  entries_[slot] = entries_.back();
  entries_[slot].model->fade_slot_ = slot;
  entries_.pop_back();
  model.fade_slot_ = Model::kNoFadeSlot;  // last, as `model` may have been the last entry
}

void ViewFade::mesh_changed(const Model& model) {
  if (model.fade_slot_ != Model::kNoFadeSlot) {
    entries_[model.fade_slot_].version = 0;
  }
}

void ViewFade::refresh(Entry& entry, const Object* target) const {
  const Model& model = *entry.model;
  entry.version = entry.transform->version();
  // Creatures never hide the target, nor do the target's own parts, which move with it
  // every frame: neither needs its bounds.
  const bool never = model.rigged() || (target && is_part_of(model.object(), *target));
  const ModelBounds* bounds = never ? nullptr : model.world_bounds();
  entry.sphere = bounds ? bounds->sphere : BoundingSphere{Vec3(0.0f), -1.0f};
}

void ViewFade::on_after_frame(World& world, float frame_time) {
  (void)frame_time;  // the fade keeps its pace while the game is paused
  const std::optional<SightLine> sight = follow_sight_line(world);
  const float step = std::max(world.time().real_frame_time(), 0.0f) / kFadeSeconds;
  const Object* target = sight ? sight->target : nullptr;
  if (target != target_) {
    target_ = target;
    for (Entry& entry : entries_) {
      entry.version = 0;  // which models are the target's own has changed
    }
  }
  for (Entry& entry : entries_) {
    Model& model = *entry.model;
    bool hides = false;
    if (entry.fading) {
      if (!model.visible || !model.has_mesh()) {
        continue;  // not drawn: it keeps its fade until it shows again
      }
      hides = sight && hides_target(model, *sight);
    } else {
      // A solid model that surely does not hide the target stays as it is: what the sphere
      // test leaves is a prop that is not the target's and not a creature (see refresh()).
      if (!sight) {
        continue;
      }
      if (entry.transform->version() != entry.version) {
        refresh(entry, target);
      }
      if (entry.sphere.radius < 0.0f || !entry.sphere.may_cross(sight->segment) || !model.visible ||
          !model.has_mesh()) {
        continue;
      }
      const ModelBounds* bounds = model.world_bounds();
      hides = bounds && bounds_block_sight(*bounds, *sight);
      if (!hides) {
        continue;
      }
    }
    const float goal = hides ? 1.0f : 0.0f;
    model.view_fade = goal > model.view_fade ? std::min(goal, model.view_fade + step)
                                             : std::max(goal, model.view_fade - step);
    entry.fading = model.view_fade > 0.0f;
  }
}

}  // namespace wb
