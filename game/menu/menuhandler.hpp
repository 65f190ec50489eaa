#pragma once
// The main menu: first-run intro, one menu panel at a time, level buttons opened by saved
// progress, the coin label, the loading bar that starts a level, the sound and music
// toggles, the reward-video and exit buttons, and the skin preview and shop.
//
// One per menu scene. Buttons of the scene call its operations by name.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handles.hpp"
#include "engine/core/world.hpp"

namespace wb {
class Button;
class Image;
class Material;
class Text;
}  // namespace wb

namespace game {

class menuhandler : public wb::Component {
  WB_TYPE(menuhandler)
 public:
  // --- main menu ---------------------------------------------------------------------
  // The menu panels; exactly the one at position `menunumber` is active.
  std::vector<wb::ObjectRef> menu;
  // Hidden when the menu starts, shown once a level has been chosen.
  wb::ObjectRef playbutton;
  // Notice that no video is available (shown while `RewardShow` is set).
  wb::ObjectRef no_vedio_availbe;
  // Loading bar of panel 6, filled 0 to 1.
  wb::ComponentRef<wb::Image> bar;
  // Coin balance label.
  wb::ComponentRef<wb::Text> coins;
  // The two states of the sound toggle and of the music toggle.
  wb::ObjectRef soundoff;
  wb::ObjectRef musicoff;
  wb::ObjectRef soundonn;
  wb::ObjectRef musiconn;
  // Position of the menu panel to show.
  std::int32_t menunumber = 0;
  // Build number of the level scene to load; set by a level button.
  std::int32_t levelnumber = 0;
  // Level buttons in unlock order: button k opens once "unlocklevel" is k + 1 or more.
  std::vector<wb::ComponentRef<wb::Button>> level;
  // What every menuhandler of one world shares: the flag of the video-unavailable
  // notice, one for the whole class.
  struct ClassWide {
    bool RewardShow = false;
  };
  static ClassWide& class_wide(wb::World& world) { return world.common<ClassWide>(); }
  bool reward_show() const { return class_wide(world()).RewardShow; }
  void set_reward_show(bool shown) { class_wide(world()).RewardShow = shown; }

  // --- skin shop ---------------------------------------------------------------------
  // Price label of the previewed skin.
  wb::ComponentRef<wb::Text> price;
  // Not-enough-coins notice, shown for 2 s after a purchase that cannot be paid.
  wb::ObjectRef not_enough_cash;
  // Index of the previewed skin, 0 to 3, and the same index again (they move together). The
  // arrows keep both within 0 to 3 whatever the timing of the presses.
  std::int32_t charnumber = 0;
  std::int32_t value = 0;
  // Preview model; its Model shows the previewed skin's material.
  wb::ObjectRef skin;
  // Arrow buttons.
  wb::ObjectRef right;
  wb::ObjectRef left;
  // Lock shown over a skin that is not owned.
  wb::ObjectRef locked;
  // Chooses the previewed skin; shown only while the skin is owned.
  wb::ObjectRef Next_btn;
  // Shown only while the previewed skin is not owned (`buy` is the buy button).
  wb::ObjectRef unlockall;
  wb::ObjectRef buy;
  wb::ObjectRef amount;
  // Skin materials by index, in the same order as the levels' lists.
  std::vector<std::shared_ptr<const wb::Material>> material;

  // --- hooks -------------------------------------------------------------------------
  void on_create() override;
  void on_start() override;
  void on_frame() override;

  // --- operations called by buttons --------------------------------------------------
  void onclickbuttons(std::int32_t panel);
  void onclicklevelbuttons(std::int32_t build_number);
  void onclick_soundoff();
  void onclick_soundonn();
  void onclick_musicoff();
  void onclick_musiconn();
  void onclickexit();
  // Asks the ad controller, when there is one, for a rewarded video (AdMob network first).
  void RewardVideo();
  // Hides the video-unavailable notice and clears `RewardShow` (a delayed call).
  void OnCLickvedio_button();

  void onclickrightselection();
  void onclickleftselection();
  // Buys the previewed skin when it is not owned yet and the coins suffice.
  void onclick_buy();
  // Hides the not-enough-coins notice (a delayed call).
  void not_E_cash();
  // Makes the previewed skin the one the levels use, when it is owned.
  void skinselect();
  // Skin 0 is free; skin N is owned once bought.
  bool owns_skin(std::int32_t index) const;

 private:
  void level_buttons_step();
  void skin_shop_step();
  void loading_step();
  void show_preview_material();
};

}  // namespace game
