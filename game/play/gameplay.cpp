/*
 * Drives a level's overlay from one panel index: it decides which panel shows, whether the
 * countdown runs and whether time is about to stop. After on_start sets the first value, button
 * handlers, delayed calls and the per-frame steps change it through onclickbutton, and the end of
 * on_frame makes the panel objects match. An empty health bar and an expired countdown both pass
 * through the empty panel and a delay to Failed_screen. Leaving the level goes through the loading
 * panel, whose full bar requests the next scene.
 */
#include "game/play/gameplay.hpp"

#include <cmath>

#include "engine/core/describe.hpp"
#include "engine/core/saturate.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/platform_services.hpp"
#include "engine/ui/elements.hpp"
#include "engine/visual/material.hpp"
#include "engine/visual/model.hpp"
#include "game/state/keys.hpp"
#include "game/state/objects.hpp"
#include "game/state/progress.hpp"
#include "game/state/sounds.hpp"

namespace game {

const wb::TypeInfo& gameplay::static_type() {
  // The op names are the strings that call_later and cancel_calls use below, such as
  // "Failed_screen" and "TimeControls", so a renamed op needs the same change at those calls.
  static const wb::TypeInfo info =
      wb::describe<gameplay>("gameplay")
          .field("TouchPaid", &gameplay::TouchPaid)
          .field("snakematerial", &gameplay::snakematerial)
          .field("skinn", &gameplay::skinn)
          .field("map", &gameplay::map)
          .field("pusefailclear", &gameplay::pusefailclear)
          .field("numberpausefailclear", &gameplay::numberpausefailclear)
          .field("failcount", &gameplay::failcount)
          .field("clearcount", &gameplay::clearcount)
          .field("loadbar", &gameplay::loadbar)
          .field("var", &gameplay::var)
          .field("totaltime", &gameplay::totaltime)
          .field("time_text", &gameplay::time_text)
          .field("minutes", &gameplay::minutes)
          .field("seconds", &gameplay::seconds)
          .field("stooper", &gameplay::stooper)
          .field("tester", &gameplay::tester)
          .field("tester2", &gameplay::tester2)
          .field("health", &gameplay::health)
          .op("onclickbutton", &gameplay::onclickbutton)
          .op("TimeControls", &gameplay::TimeControls)
          .op("OnRestartButtonClick", &gameplay::OnRestartButtonClick)
          .op("Failed_screen", &gameplay::Failed_screen)
          .op("clear_screen", &gameplay::clear_screen)
          .op("Onclick_NExt", &gameplay::Onclick_NExt)
          .op("Onclick_menu_back", &gameplay::Onclick_menu_back)
          .op("shop_screen", &gameplay::shop_screen)
          .build();
  return info;
}

float countdown_minutes(float totaltime) {
  return std::trunc(totaltime / 60.0f);
}

float countdown_seconds(float totaltime) {
  // fmod keeps the fraction and the sign: 125.7 leaves 5.7, which is cut to 5, while
  // countdown_minutes gives 2.
  return std::trunc(std::fmod(totaltime, 60.0f));
}

std::string countdown_label(float minutes_shown, float seconds_shown) {
  // Whole values printed as integers; a negative zero (just past the end) prints as 0. A
  // countdown beyond any integer (a scene's totaltime of 1e30) shows the largest one.
  return std::to_string(wb::saturate_cast<long long>(minutes_shown)) + ":" +
         std::to_string(wb::saturate_cast<long long>(seconds_shown));
}

void gameplay::on_start() {
  tester = true;
  tester2 = false;
  show(map, false);
  failcount = 1;
  clearcount = 1;

  if (wb::Image* bar = loadbar.get()) {
    bar->set_fill(0.0f);
  }
  var = false;
  world().time().set_scale(1.0f);
  // Written directly instead of through onclickbutton, which is why the time scale is set by hand
  // above.
  numberpausefailclear = kStartPanel;

  dress_player();
  show(TouchPaid, true);

  // A return from the background before this level started is not this level's.
  if (const auto* platform = world().system<wb::PlatformServices>()) {
    seen_returns_ = platform->background_returns();
  }
  ticked_second_ = -1;
}

void gameplay::background_return_step() {
  const auto* platform = world().system<wb::PlatformServices>();
  if (!platform || platform->background_returns() == seen_returns_) {
    return;
  }
  // Noted even when no panel opens; otherwise a return during the shop or pause panel would open
  // the pause panel later, once play resumes.
  seen_returns_ = platform->background_returns();
  if (numberpausefailclear == kPlayPanel) {
    onclickbutton(kPausePanel);
    play_sound(world(), sounds::pause);
  }
}

void gameplay::dress_player() {
  const std::int32_t chosen = read_int(world(), keys::skin);
  wb::Object* player = skinn.get();
  if (!player) {
    return;
  }
  for (std::size_t i = 0; i < snakematerial.size(); ++i) {
    // Both sides are widened so that a negative or too large stored index matches nothing and the
    // model keeps its material. A skin never chosen reads as 0 and takes the first material.
    if (static_cast<std::int64_t>(chosen) == static_cast<std::int64_t>(i)) {
      if (wb::Model* model = player->get_in_subtree<wb::Model>()) {
        model->set_material(snakematerial[i]);
      }
    }
  }
}

void gameplay::on_frame() {
  background_return_step();

  wb::Image* health_bar = health.get();
  if (health_bar && health_bar->fill() == 0.0f && tester) {
    // Disarming the check keeps the following frames, where the bar is still empty, from queuing
    // the fail call again. The empty panel also stops the countdown during the wait.
    tester = false;
    tester2 = true;
    onclickbutton(kEmptyPanel);
    call_later("Failed_screen", kHealthFailDelay);
  }

  if (stooper) {
    countdown_step();
  }

  loading_step();

  // Runs last so that a panel chosen by the steps above shows in the same frame. An index outside
  // the list hides every panel.
  for (std::size_t i = 0; i < pusefailclear.size(); ++i) {
    show(pusefailclear[i], static_cast<std::int64_t>(i) == numberpausefailclear);
  }
}

void gameplay::countdown_step() {
  totaltime -= world().time().frame_time();
  minutes = countdown_minutes(totaltime);
  seconds = countdown_seconds(totaltime);
  if (wb::Text* label = time_text.get()) {
    label->set_text(countdown_label(minutes, seconds));
  }
  // One tick as each of the last ten seconds begins (the label shows 0:9 down to 0:0).
  if (totaltime > 0.0f && totaltime < 10.0f && static_cast<int>(seconds) != ticked_second_) {
    // Remembering the whole second gives one tick per second: 9.99 gives 9 and ticks, 9.97 still
    // gives 9 and stays silent, 8.99 gives 8 and ticks.
    ticked_second_ = static_cast<int>(seconds);
    play_sound(world(), sounds::tick);
  }
  if (totaltime <= 0.0f) {
    totaltime = 0.0f;
    // Selecting the empty panel clears stooper, so countdown_step stops running and the fail call
    // is queued once, not every frame.
    onclickbutton(kEmptyPanel);
    call_later("Failed_screen", kTimeFailDelay);
  }
}

void gameplay::loading_step() {
  wb::Image* bar = loadbar.get();
  if (!bar) {
    return;
  }
  if (numberpausefailclear == kLoadingPanel) {
    // At 60 frames a second each frame adds 0.3 / 60 = 0.005, so an empty bar takes about 200
    // frames.
    bar->set_fill(bar->fill() + kLoadRate * world().time().frame_time());
  }
  if (bar->fill() != 1.0f) {
    return;
  }
  bool requested = false;
  if (var) {
    // Cleared before the request, so if the reload is refused the next full bar asks for the menu
    // instead.
    var = false;
    requested = world().load_scene(world().active_scene().build_number);
  } else {
    requested = world().load_scene(scenes::menu_name);
  }
  if (!requested) {
    // The engine has logged the missing scene; empty the bar so the request is not
    // repeated every frame (it is tried again when the bar is full once more).
    bar->set_fill(0.0f);
  }
}

void gameplay::onclickbutton(std::int32_t panel) {
  // Compared before the index changes, so selecting the fail or clear panel while it is already
  // open makes no sound.
  if (panel != numberpausefailclear && (panel == kClearPanel || panel == kFailPanel)) {
    play_sound(world(), panel == kClearPanel ? sounds::clear : sounds::fail);
  }
  numberpausefailclear = panel;
  const bool running =
      panel == kStartPanel || panel == kLoadingPanel || panel == kEmptyPanel || panel == kPlayPanel;
  if (running) {
    world().time().set_scale(1.0f);
    // A pausing panel left within its 2.5 s still has a freeze pending; without this it would stop
    // the game after play resumed.
    cancel_calls("TimeControls");
    stooper = panel == kPlayPanel;
    if (stooper) {
      show(map, true);
    }
    return;
  }
  call_later("TimeControls", kPauseDelay);
  // The countdown stops at once, although the time scale stays at 1 until TimeControls runs.
  stooper = false;
  show(map, false);
}

void gameplay::TimeControls() {
  world().time().set_scale(0.0f);
}

void gameplay::OnRestartButtonClick() {
  // Only sets the flag. The reload also needs the loading panel to be selected, since the bar
  // fills nowhere else.
  var = true;
}

void gameplay::Failed_screen() {
  // The health and countdown paths can each lead here; the first call uses up the count and later
  // ones do nothing.
  if (failcount == 1) {
    failcount = 0;
    onclickbutton(kFailPanel);
  }
}

void gameplay::clear_screen() {
  if (clearcount == 1) {
    clearcount = 0;
    onclickbutton(kClearPanel);
  }
}

void gameplay::Onclick_NExt() {
  // Also sets the time scale back to 1; on a frozen panel the bar would otherwise never fill.
  onclickbutton(kLoadingPanel);
  write_int(world(), keys::clear, kClearNext);
}

void gameplay::Onclick_menu_back() {
  onclickbutton(kLoadingPanel);
  write_int(world(), keys::clear, 0);
}

void gameplay::shop_screen() {
  onclickbutton(kShopPanel);
}

}  // namespace game
