/*
 * Adds this module's component type descriptions to the caller's registry.
 */
#include "engine/audio/register.hpp"

#include "engine/audio/music.hpp"

namespace wb {

void register_audio_types(TypeRegistry& registry) {
  registry.add(Music::static_type());
}

}  // namespace wb
