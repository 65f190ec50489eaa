#pragma once
// The game's sounds: the recipe of every name in sounds.hpp, voiced for a phone's small
// speaker. Such a speaker plays little under about 300 Hz, so most of each sound's energy
// lies between 300 Hz and 4 kHz: basses and thumps speak through their overtones (square
// and triangle waves an octave or two up, the fundamental cut away), the beat is a short
// knock rather than a sub kick, hiss stays under 5 kHz. Each sound is as loud as it was
// when its bass went under the speaker's reach.
//
//   effect       what it is                          who plays it
//   button       a short bright click                every UI button click
//   denied       a low double buzz                   a locked button; a purchase without coins
//   coin         a two-note coin ping                every change of the "coins" balance
//   purchase     a rising four-note arpeggio         a skin bought in the shop
//   clear        a short fanfare                     the level's clear panel opening
//   fail         a falling three-note phrase         the level's fail panel opening
//   tick         a clock tick                        each of the countdown's last ten seconds
//   pause        two falling notes                   play paused on a return from the background
//   bite         a noisy snap with a falling knock   a bite landing
//   hit          a dull thud                         an enemy hurt by the player's melee
//   enemy_death  a long falling wail with noise      an enemy's death
//   fire         a rising whoosh                     a fire shot leaving
//
//   music        menu: calm, 96 beats a minute, C - A minor - F - G, 10 s; level: driving,
//                128 beats a minute in A minor with a knock and a hat, 7.5 s

#include "engine/audio/sound_recipe.hpp"

namespace game {

// Adds every recipe of the game to the book (the world's Audio's).
void add_game_sounds(wb::SoundBook& book);

}  // namespace game
