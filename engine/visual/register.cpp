#include "engine/visual/register.hpp"

#include "engine/visual/camera.hpp"
#include "engine/visual/model.hpp"

namespace wb {

void register_visual_types(TypeRegistry& registry) {
  registry.add(Model::static_type());
  registry.add(Camera::static_type());
  registry.add(DirectionalLight::static_type());
  registry.add(FollowCamera::static_type());
}

}  // namespace wb
