/*
 * Gives the bodies in rb one push when the object starts and books the object's removal, so
 * nothing here runs per frame.
 */
#include "game/combat/Adforcebotal.hpp"

#include <algorithm>

#include "engine/core/describe.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/body.hpp"

namespace game {

const wb::TypeInfo& Adforcebotal::static_type() {
  static const wb::TypeInfo info = wb::describe<Adforcebotal>("Adforcebotal")
                                       .field("thrust", &Adforcebotal::thrust)
                                       .field("rb", &Adforcebotal::rb)
                                       .build();
  return info;
}

void Adforcebotal::on_start() {
  const wb::Transform& own = object().transform();
  // Slot i of rb takes pushes[i], so reordering either one changes which way a body flies.
  const wb::Vec3 pushes[kBodies] = {own.forward(), own.up(),    own.up(),
                                    own.right(),   own.right(), own.forward()};
  const std::size_t count = std::min(rb.size(), kBodies);
  for (std::size_t i = 0; i < count; ++i) {
    // An empty slot is skipped without shifting the later ones.
    if (wb::Body* body = rb[i].get()) {
      body->add_force(thrust * pushes[i]);
    }
  }
  world().remove(object(), kLifetime);
}

}  // namespace game
