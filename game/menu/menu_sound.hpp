#pragma once
// What the menus' sound and music toggles do to the sound, beside swapping their two
// buttons: "sound off" mutes every effect and "music off" the music loop, until the
// matching "on" button is pressed. The mutes live in the world's Audio for the whole run
// (they are not stored), so a menu that starts again shows its toggles as the sound
// stands rather than offering "sound off" while the sound is already off.

#include "engine/core/handles.hpp"

namespace wb {
class World;
}

namespace game {

void set_effects_on(wb::World& world, bool on);
void set_music_on(wb::World& world, bool on);

// Shows the "off" button of each toggle while its sound is on, the "on" button while it is
// muted. Without a world Audio the scene's own setting stays.
void show_toggles_as_sound_stands(wb::World& world, const wb::ObjectRef& soundoff,
                                  const wb::ObjectRef& soundonn, const wb::ObjectRef& musicoff,
                                  const wb::ObjectRef& musiconn);

}  // namespace game
