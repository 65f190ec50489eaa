#pragma once
// The game's icons, drawn from shapes: the controls' pictures ("bite", "run", "fire"), the
// counters' ("skull" for the enemies left), the ammunition shop's "cart" and a "trophy".
// Scenes name them as an Image's sprite or a map marker's icon.

#include "engine/ui/icon_book.hpp"

namespace game {

// Adds every icon of the game to the book (the world's UiSystem's).
void add_game_icons(wb::IconBook& book);

}  // namespace game
