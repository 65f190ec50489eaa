#pragma once
// The frame of one run of a level: the overlay panels (chosen through one index), the time
// scale, the countdown and its label, the empty-health fail, the once-only fail and clear
// panels, the loading bar that reloads the level or returns to the menu, and the player's
// skin.
//
// Coming back from the background during play (panel 7) opens the pause panel, so a
// player who returns is not dropped into a running fight. The countdown's last ten seconds
// tick, and the fail and clear panels sound as they open.
//
// Exactly one per level scene; other behaviours find it with world().find<gameplay>() or
// through a scene reference, and change the overlay only through onclickbutton().
//
// Overlay panel index (`numberpausefailclear`): 0 start, 1 fail, 2 clear, 3 pause,
// 4 loading, 5 unused, 6 empty, 7 play, 8 ammunition shop. 0, 4, 6 and 7 keep time running;
// every other value freezes the game 2.5 s of scaled time after it is selected, unless a
// running panel is selected first.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handles.hpp"

namespace wb {
class Image;
class Material;
class Text;
}  // namespace wb

namespace game {

class gameplay : public wb::Component {
  WB_TYPE(gameplay)
 public:
  // Panel indices with a meaning of their own.
  static constexpr std::int32_t kStartPanel = 0;
  static constexpr std::int32_t kFailPanel = 1;
  static constexpr std::int32_t kClearPanel = 2;
  static constexpr std::int32_t kPausePanel = 3;
  static constexpr std::int32_t kLoadingPanel = 4;
  static constexpr std::int32_t kEmptyPanel = 6;
  static constexpr std::int32_t kPlayPanel = 7;
  static constexpr std::int32_t kShopPanel = 8;
  // Seconds of scaled time a pausing panel stays open before the game freezes.
  static constexpr double kPauseDelay = 2.5;
  // Seconds from the emptied health bar / the expired countdown to the fail panel.
  static constexpr double kHealthFailDelay = 3.0;
  static constexpr double kTimeFailDelay = 2.0;
  // Loading bar fill per second of scaled time (full after about 3.33 s).
  static constexpr float kLoadRate = 0.3f;

  // On-screen touch pad; shown when the level starts.
  wb::ObjectRef TouchPaid;
  // Skin materials of the player's model, by skin index (the menu's order).
  std::vector<std::shared_ptr<const wb::Material>> snakematerial;
  // The player's model object; its Model receives the chosen skin's material.
  wb::ObjectRef skinn;
  // Map display: hidden at start, shown when play begins, hidden by pausing panels.
  wb::ObjectRef map;
  // The overlay panels, by panel index.
  std::vector<wb::ObjectRef> pusefailclear;
  // The overlay panel index.
  std::int32_t numberpausefailclear = 0;
  // 1 while the fail / clear panel has not been opened in this level load; 0 after.
  std::int32_t failcount = 1;
  std::int32_t clearcount = 1;
  // Loading bar of panel 4.
  wb::ComponentRef<wb::Image> loadbar;
  // Restart requested: a full loading bar reloads the level instead of loading the menu.
  bool var = false;
  // Seconds left on the countdown; the starting value is set per level in the scene.
  float totaltime = 0.0f;
  // Countdown label, "minutes:seconds" without leading zeros ("2:5").
  wb::ComponentRef<wb::Text> time_text;
  // The whole minutes and whole seconds last shown.
  float minutes = 0.0f;
  float seconds = 0.0f;
  // The countdown runs: true exactly while panel 7 is selected.
  bool stooper = false;
  // The empty-health check is armed (until the health bar has emptied once).
  bool tester = true;
  // The player is dead: set when the health bar empties.
  bool tester2 = false;
  // The player's health bar; exactly 0 is defeat.
  wb::ComponentRef<wb::Image> health;

  void on_start() override;
  void on_frame() override;

  // The panel selector; see the header comment for running and pausing panels.
  void onclickbutton(std::int32_t panel);
  // Sets the time scale to 0 (the delayed call of a pausing panel).
  void TimeControls();
  // Asks for a reload of the level when the loading bar is full.
  void OnRestartButtonClick();
  // Opens the fail / clear panel once per level load.
  void Failed_screen();
  void clear_screen();
  // Leave the level: panel 4, then "clear" := 1 (next) or 0 (menu).
  void Onclick_NExt();
  void Onclick_menu_back();
  // Opens the ammunition shop.
  void shop_screen();

 private:
  void background_return_step();
  void countdown_step();
  void loading_step();
  void dress_player();

  // Returns from the background already answered (the platform's count when last seen).
  std::uint64_t seen_returns_ = 0;
  // The whole second of the countdown's last ten that last ticked; -1 before the first.
  int ticked_second_ = -1;
};

// Whole minutes and whole seconds of a countdown, each truncated toward zero, the seconds
// being the real remainder of the time divided by 60 (sign of the time).
float countdown_minutes(float totaltime);
float countdown_seconds(float totaltime);
// "minutes:seconds" as shortest whole numbers: 125 → "2:5", 59.7 → "0:59", 600 → "10:0".
std::string countdown_label(float minutes, float seconds);

}  // namespace game
