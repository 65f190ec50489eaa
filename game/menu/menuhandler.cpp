#include "game/menu/menuhandler.hpp"

#include <string>

#include "engine/core/describe.hpp"
#include "engine/core/saturate.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/platform/platform_services.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/elements.hpp"
#include "engine/visual/material.hpp"
#include "engine/visual/model.hpp"
#include "game/menu/ad_request.hpp"
#include "game/menu/menu_sound.hpp"
#include "game/state/keys.hpp"
#include "game/state/objects.hpp"
#include "game/state/progress.hpp"

namespace game {

namespace {

// Panels the menu itself knows: the ordinary start, the level choice after a level's next
// button, and the loading panel whose bar starts the chosen level.
constexpr std::int32_t kHomePanel = 0;
constexpr std::int32_t kLevelPanel = 1;
constexpr std::int32_t kLoadingPanel = 6;
// An empty bar is full after about 1 / 0.3 = 3.33 seconds.
constexpr float kLoadRate = 0.3f;  // bar fill per second of scaled time
constexpr double kNoticeSeconds = 2.0;
// Highest index the right arrow leads to; that skin costs 3 * 500 = 1500 coins. A longer material
// list needs a higher value here as well.
constexpr std::int32_t kLastSkin = 3;

}  // namespace

// The strings are the names by which scene buttons and call_later reach a member, so renaming one
// means changing its users too. RewardShow is static and has no pointer to member, which is why it
// is described through its accessor pair and not as a field.
const wb::TypeInfo& menuhandler::static_type() {
  static const wb::TypeInfo info =
      wb::describe<menuhandler>("menuhandler")
          .field("menu", &menuhandler::menu)
          .field("playbutton", &menuhandler::playbutton)
          .field("no_vedio_availbe", &menuhandler::no_vedio_availbe)
          .field("bar", &menuhandler::bar)
          .field("coins", &menuhandler::coins)
          .field("soundoff", &menuhandler::soundoff)
          .field("musicoff", &menuhandler::musicoff)
          .field("soundonn", &menuhandler::soundonn)
          .field("musiconn", &menuhandler::musiconn)
          .field("menunumber", &menuhandler::menunumber)
          .field("levelnumber", &menuhandler::levelnumber)
          .field("level", &menuhandler::level)
          .property("RewardShow", &menuhandler::reward_show, &menuhandler::set_reward_show)
          .field("price", &menuhandler::price)
          .field("not_enough_cash", &menuhandler::not_enough_cash)
          .field("charnumber", &menuhandler::charnumber)
          .field("value", &menuhandler::value)
          .field("skin", &menuhandler::skin)
          .field("right", &menuhandler::right)
          .field("left", &menuhandler::left)
          .field("locked", &menuhandler::locked)
          .field("Next_btn", &menuhandler::Next_btn)
          .field("unlockall", &menuhandler::unlockall)
          .field("buy", &menuhandler::buy)
          .field("amount", &menuhandler::amount)
          .field("material", &menuhandler::material)
          .op("onclickbuttons", &menuhandler::onclickbuttons)
          .op("onclicklevelbuttons", &menuhandler::onclicklevelbuttons)
          .op("onclick_soundoff", &menuhandler::onclick_soundoff)
          .op("onclick_soundonn", &menuhandler::onclick_soundonn)
          .op("onclick_musicoff", &menuhandler::onclick_musicoff)
          .op("onclick_musiconn", &menuhandler::onclick_musiconn)
          .op("onclickexit", &menuhandler::onclickexit)
          .op("RewardVideo", &menuhandler::RewardVideo)
          .op("OnCLickvedio_button", &menuhandler::OnCLickvedio_button)
          .op("onclickrightselection", &menuhandler::onclickrightselection)
          .op("onclickleftselection", &menuhandler::onclickleftselection)
          .op("onclick_buy", &menuhandler::onclick_buy)
          .op("not_E_cash", &menuhandler::not_E_cash)
          .op("skinselect", &menuhandler::skinselect)
          .build();
  return info;
}

void menuhandler::on_create() {
  // First run: send the player to the intro once. The intro returns to the menu by itself.
  if (read_int(world(), keys::IntoCut) != 0) {
    return;
  }
  world().load_scene(scenes::intro_build);
  // Any non-zero value keeps the intro from being requested again, because the test above compares
  // with 0 only.
  write_int(world(), keys::IntoCut, kIntoCutDone);
}

void menuhandler::on_start() {
  // A level may have left the game paused or slowed.
  world().time().set_scale(1.0f);
  charnumber = 0;
  value = 0;
  show_preview_material();
  if (wb::Image* image = bar.get()) {
    image->set_fill(0.0f);
  }
  show(playbutton, false);
  menunumber = read_int(world(), keys::clear) == kClearNext ? kLevelPanel : kHomePanel;
  class_wide(world()).RewardShow = false;
  show_toggles_as_sound_stands(world(), soundoff, soundonn, musicoff, musiconn);
}

void menuhandler::on_frame() {
  level_buttons_step();
  if (wb::Text* label = coins.get()) {
    label->set_text(std::to_string(read_int(world(), keys::coins)));
  }
  skin_shop_step();
  loading_step();
  for (std::size_t i = 0; i < menu.size(); ++i) {
    show(menu[i], static_cast<std::int32_t>(i) == menunumber);
  }
  if (class_wide(world()).RewardShow) {
    show(no_vedio_availbe, true);
    call_later("OnCLickvedio_button", kNoticeSeconds);
  }
}

void menuhandler::level_buttons_step() {
  // Opens the buttons that progress allows; a button is never closed again here.
  for (std::size_t k = 0; k < level.size(); ++k) {
    const std::int32_t unlocked = read_int(world(), keys::unlocklevel);
    wb::Button* button = level[k].get();
    // With 3 saved, buttons 0, 1 and 2 open and button 3 does not, since 3 + 1 > 3. With 0 saved
    // nothing opens, so a level available from the start needs a button that is already
    // interactable in the scene.
    if (button && static_cast<std::int64_t>(unlocked) >= static_cast<std::int64_t>(k) + 1) {
      button->set_interactable(true);
      button->set_transition(wb::Transition::color_tint);
    }
  }
}

void menuhandler::skin_shop_step() {
  if (wb::Text* label = price.get()) {
    label->set_text(std::to_string(static_cast<std::int64_t>(charnumber) * kSkinPriceStep));
  }

  // Hiding an arrow at each end is what keeps the index within 0 to 3; the click operations do not
  // check the range themselves.
  if (charnumber == 0) {
    show(left, false);
    show(right, true);
  }
  if (charnumber >= 1) {
    show(left, true);
    show(right, true);
    if (charnumber == kLastSkin) {
      show(right, false);
    }
  }

  const bool owned = read_int(world(), unlock_key(value)) == 1;
  // Skin 0 is free: its key may read 0, yet value 0 rules out a sale and Next_btn stays visible.
  // Skin 2 without its key gives true, so the lock and buy controls replace Next_btn.
  const bool for_sale = !owned && value != 0;
  show(locked, for_sale);
  show(unlockall, for_sale);
  show(amount, for_sale);
  show(buy, for_sale);
  show(Next_btn, !for_sale);
}

void menuhandler::loading_step() {
  wb::Image* image = bar.get();
  if (!image) {
    return;
  }
  // Only the loading panel moves the bar, and it moves in scaled time, so a time scale of 0 would
  // stop it.
  if (menunumber == kLoadingPanel) {
    image->set_fill(image->fill() + kLoadRate * world().time().frame_time());
  }
  // The exact comparison relies on set_fill stopping at 1; a fill that stepped from 0.99 to 1.01
  // would never match.
  if (image->fill() == 1.0f) {
    if (!world().load_scene(levelnumber)) {
      // A level button that names a scene the build list lacks: the engine has logged it
      // and the menu stays. Back to the level choice with an empty bar, so the player is
      // not left on a loading panel that never finishes.
      wb::log_warning("menu: level {} cannot be loaded; back to the level choice", levelnumber);
      image->set_fill(0.0f);
      show(playbutton, false);
      menunumber = kLevelPanel;
    }
  }
}

void menuhandler::show_preview_material() {
  wb::Object* preview = skin.get();
  // An index without a material leaves the last one on the model.
  if (!preview || charnumber < 0 || static_cast<std::size_t>(charnumber) >= material.size()) {
    return;
  }
  if (wb::Model* model = preview->get_in_subtree<wb::Model>()) {
    model->set_material(material[static_cast<std::size_t>(charnumber)]);
  }
}

// Only stores the index; the panel loop in on_frame does the switch, and index 6 also sets the
// loading bar moving.
void menuhandler::onclickbuttons(std::int32_t panel) {
  menunumber = panel;
}

void menuhandler::onclicklevelbuttons(std::int32_t build_number) {
  levelnumber = build_number;
  // Revealed only now because levelnumber starts at 0, which is the build number of the menu scene
  // itself.
  show(playbutton, true);
}

void menuhandler::onclick_soundoff() {
  show(soundoff, false);
  show(soundonn, true);
  set_effects_on(world(), false);
}

void menuhandler::onclick_soundonn() {
  show(soundoff, true);
  show(soundonn, false);
  set_effects_on(world(), true);
}

void menuhandler::onclick_musicoff() {
  show(musiconn, true);
  show(musicoff, false);
  set_music_on(world(), false);
}

void menuhandler::onclick_musiconn() {
  show(musiconn, false);
  show(musicoff, true);
  set_music_on(world(), true);
}

void menuhandler::onclickexit() {
  if (wb::PlatformServices* platform = world().system<wb::PlatformServices>()) {
    platform->quit();
  }
}

void menuhandler::RewardVideo() {
  request_rewarded_video(world());
}

void menuhandler::OnCLickvedio_button() {
  show(no_vedio_availbe, false);
  class_wide(world()).RewardShow = false;
}

void menuhandler::onclickrightselection() {
  wb::log_line(wb::LogLevel::debug, "plussssss");
  // The arrow is hidden at the last skin only from the next frame on: two presses within one
  // frame (or a press at an index set from outside) must still end on a skin that exists.
  charnumber = wb::step_within(charnumber, 1, 0, kLastSkin);
  value = wb::step_within(value, 1, 0, kLastSkin);
  show_preview_material();
}

void menuhandler::onclickleftselection() {
  wb::log_line(wb::LogLevel::debug, "minus");
  charnumber = wb::step_within(charnumber, -1, 0, kLastSkin);
  value = wb::step_within(value, -1, 0, kLastSkin);
  show_preview_material();
}

void menuhandler::onclick_buy() {
  // Only skins 1 to 3 are for sale; an index outside them would have a price of 0 or less,
  // and paying it would add coins. A skin already owned is not sold again: the buy button
  // hides only at the next frame, so a second purchase question may be answered within the
  // frame of the first purchase.
  if (value < 1 || value > kLastSkin || owns_skin(value)) {
    return;
  }
  const std::int64_t cost = static_cast<std::int64_t>(value) * kSkinPriceStep;
  if (read_int(world(), keys::coins) < cost) {
    show(not_enough_cash, true);
    call_later("not_E_cash", kNoticeSeconds);
    return;
  }
  change_balance(world(), keys::coins, -cost);
  save(world());
  // Ownership is written after the save.
  write_int(world(), unlock_key(value), 1);
}

void menuhandler::not_E_cash() {
  show(not_enough_cash, false);
}

void menuhandler::skinselect() {
  // Judged at the press: the choose button hides only at the next frame, so an arrow pressed
  // in the same frame may have moved the preview on to a skin that is not owned.
  if (owns_skin(charnumber)) {
    write_int(world(), keys::skin, charnumber);
  }
}

bool menuhandler::owns_skin(std::int32_t index) const {
  return index == 0 || read_int(world(), unlock_key(index)) == 1;
}

}  // namespace game
