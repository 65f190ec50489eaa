/*
 * Hands the visual component types and asset loaders to the registries passed in, keeping no state
 * of its own.
 */
#include "engine/visual/register.hpp"

#include "engine/visual/camera.hpp"
#include "engine/visual/material.hpp"
#include "engine/visual/mesh.hpp"
#include "engine/visual/model.hpp"

namespace wb {

void register_visual_types(TypeRegistry& registry) {
  registry.add(Model::static_type());
  registry.add(Camera::static_type());
  registry.add(DirectionalLight::static_type());
  registry.add(FollowCamera::static_type());
}

void register_visual_assets(AssetKinds& kinds) {
  // The unnamed string is ignored: the loader works from the parsed root alone and receives the
  // sink for its errors.
  kinds.add("material", "materials",
            [](const YamlNode& root, const std::string&, ErrorSink& errors) -> AssetPtr {
              return load_material(root, errors);
            });
  kinds.add("mesh", "models",
            [](const YamlNode& root, const std::string&, ErrorSink& errors) -> AssetPtr {
              return load_mesh(root, errors);
            });
}

}  // namespace wb
