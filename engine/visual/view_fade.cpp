#include "engine/visual/view_fade.hpp"

#include <algorithm>
#include <optional>

#include "engine/visual/model.hpp"
#include "engine/visual/occlusion.hpp"

namespace wb {

float view_opacity(const Model& model) {
  return 1.0f - model.view_fade * (1.0f - kBlockingOpacity);
}

void ViewFade::on_after_frame(World& world, float frame_time) {
  (void)frame_time;  // the fade keeps its pace while the game is paused
  std::optional<SightLine> sight = follow_sight_line(world);
  const float step = std::max(world.time().real_frame_time(), 0.0f) / kFadeSeconds;
  for (Component* c : world.find_all<Model>()) {
    if (!c || !c->live()) {
      continue;
    }
    auto* model = static_cast<Model*>(c);
    if (!model->visible || !model->mesh()) {
      continue;  // not drawn: it keeps its fade until it shows again
    }
    const float goal = sight && hides_target(*model, *sight) ? 1.0f : 0.0f;
    model->view_fade = goal > model->view_fade ? std::min(goal, model->view_fade + step)
                                               : std::max(goal, model->view_fade - step);
  }
}

}  // namespace wb
