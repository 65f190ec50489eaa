#pragma once
// The game's sounds by name, and the one call that asks for one. The engine's Audio makes
// them from the game's recipes (sound_recipes.hpp, which says what each is) and mixes them
// in the window, and logs them in the headless runner.

#include <string_view>

#include "engine/audio/audio.hpp"
#include "engine/core/world.hpp"

namespace game {

namespace sounds {
inline constexpr std::string_view button = "button";      // a UI button's click (its default)
inline constexpr std::string_view coin = "coin";          // coins paid, either way
inline constexpr std::string_view purchase = "purchase";  // a skin bought
inline constexpr std::string_view denied = "denied";      // a press refused (locked, too few coins)
inline constexpr std::string_view clear = "clear";        // the clear panel opens
inline constexpr std::string_view fail = "fail";          // the fail panel opens
inline constexpr std::string_view tick = "tick";    // each of the countdown's last ten seconds
inline constexpr std::string_view pause = "pause";  // play paused (coming back from the background)
inline constexpr std::string_view bite = "bite";    // the player's or an enemy's bite lands
inline constexpr std::string_view hit = "hit";      // an enemy is hurt
inline constexpr std::string_view enemy_death = "enemy_death";
inline constexpr std::string_view fire = "fire";  // a fire shot leaves
}  // namespace sounds

namespace music {
inline constexpr std::string_view menu = "menu";
inline constexpr std::string_view level = "level";
}  // namespace music

// Plays an effect once; nothing in a world without sound.
inline void play_sound(wb::World& world, std::string_view name) {
  if (wb::Audio* audio = world.system<wb::Audio>()) {
    audio->play(name);
  }
}

}  // namespace game
