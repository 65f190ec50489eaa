#pragma once
// Registers the physics component types: "BoxCollider", "SphereCollider", "CapsuleCollider",
// "MeshCollider", "Body" and "CharacterMover".

#include "engine/core/type_info.hpp"

namespace wb {

void register_physics_types(TypeRegistry& registry);

}  // namespace wb
