/*
 * Translates the menus' on/off wording into the mute flags of the world's Audio and back into
 * button visibility; no copy of the flags is kept here.
 */
#include "game/menu/menu_sound.hpp"

#include "engine/audio/audio.hpp"
#include "engine/core/world.hpp"
#include "game/state/objects.hpp"

namespace game {

void set_effects_on(wb::World& world, bool on) {
  if (wb::Audio* audio = world.system<wb::Audio>()) {
    audio->set_effects_muted(!on);
  }
}

void set_music_on(wb::World& world, bool on) {
  if (wb::Audio* audio = world.system<wb::Audio>()) {
    audio->set_music_muted(!on);
  }
}

// With effects muted and music playing, soundonn and musicoff are shown and the other two hidden.
void show_toggles_as_sound_stands(wb::World& world, const wb::ObjectRef& soundoff,
                                  const wb::ObjectRef& soundonn, const wb::ObjectRef& musicoff,
                                  const wb::ObjectRef& musiconn) {
  const wb::Audio* audio = world.system<wb::Audio>();
  if (!audio) {
    return;
  }
  show(soundoff, !audio->effects_muted());
  show(soundonn, audio->effects_muted());
  show(musicoff, !audio->music_muted());
  show(musiconn, audio->music_muted());
}

}  // namespace game
