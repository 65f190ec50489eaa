/*
 * Adds seven component types to the registry the caller passes in, FallRescue among them beside
 * the colliders, Body and CharacterMover; it keeps no state of its own.
 */
#include "engine/physics/register.hpp"

#include "engine/physics/body.hpp"
#include "engine/physics/character_mover.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/physics/fall_rescue.hpp"

namespace wb {

void register_physics_types(TypeRegistry& registry) {
  registry.add(BoxCollider::static_type());
  registry.add(SphereCollider::static_type());
  registry.add(CapsuleCollider::static_type());
  registry.add(MeshCollider::static_type());
  registry.add(Body::static_type());
  registry.add(CharacterMover::static_type());
  registry.add(FallRescue::static_type());
}

}  // namespace wb
