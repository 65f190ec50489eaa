#pragma once
// The saved progress of the game: every preference key and every scene identity the game
// loads. All progress is a handful of named 32-bit integers in the preference store; a key
// never written reads 0, and nothing ever deletes a key.

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

namespace keys {
// Coin balance, 0 or more. Changed only through change_balance().
inline constexpr std::string_view coins = "coins";
// Build number of the highest level scene cleared so far (0: none yet); it only grows.
inline constexpr std::string_view unlocklevel = "unlocklevel";
// Prefix of the ownership key of a skin: "unlock" + index in decimal ("unlock2").
inline constexpr std::string_view unlock = "unlock";
// Index of the skin chosen in the menu, 0 to 3.
inline constexpr std::string_view skin = "skin";
// Non-zero once the first-run intro has been requested.
inline constexpr std::string_view IntoCut = "IntoCut";
// 1 when the last level was left through its next button: the menu opens its level panel.
inline constexpr std::string_view clear = "clear";
// Projectile ammunition held by the player, 0 or more. Changed through change_balance().
inline constexpr std::string_view firecount = "firecount";
// How the stick steers: 0 (never written) directly, 1 by turning (the settings screen's
// "Stick: direct / turn").
inline constexpr std::string_view StickSteering = "StickSteering";
}  // namespace keys

// The value the menu writes to "IntoCut" once it has requested the intro.
inline constexpr std::int32_t kIntoCutDone = 3;
// The value of "clear" that makes the menu open its level panel.
inline constexpr std::int32_t kClearNext = 1;
// Coins paid by every clear event.
inline constexpr std::int32_t kClearReward = 50;
// Coins a skin of index N costs: N times this.
inline constexpr std::int32_t kSkinPriceStep = 500;

// "unlock" followed by the skin index in decimal without leading zeros.
std::string unlock_key(std::int32_t skin_index);

namespace scenes {
// The menu scene: the scene the game starts in.
inline constexpr int menu_build = 0;
inline constexpr std::string_view menu_name = "Menu";
// The first-run intro scene.
inline constexpr int intro_build = 11;
// The scene started by the play button of the menu screen switcher.
inline constexpr std::string_view test_scene_name = "testScene";
}  // namespace scenes

}  // namespace game
