/*
 * Keeps the menu's marks and labels in step with menuhandler by reading its state anew each frame
 * instead of being notified. The locked-level notice and the purchase question run on presses:
 * ask_buy fills and opens the question, and confirm_buy passes the purchase to menuhandler and
 * judges the result by ownership. Where no menuhandler is found, the frame update and ask_buy do
 * nothing.
 */
#include "game/menu/menufeedback.hpp"

#include "engine/core/describe.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/elements.hpp"
#include "game/menu/menuhandler.hpp"
#include "game/state/keys.hpp"
#include "game/state/objects.hpp"
#include "game/state/progress.hpp"
#include "game/state/sounds.hpp"

namespace game {

namespace {

// The build number a level button passes to the controller, or nullopt.
std::optional<std::int32_t> level_of(const wb::Button& button) {
  // The level is read from the button's own click binding, so the marks follow what a press sends;
  // entries without an operation are skipped and the first match wins.
  for (const wb::EventTarget& e : button.on_click.entries) {
    if (e.operation && e.operation->name == "onclicklevelbuttons") {
      return e.arg;
    }
  }
  return std::nullopt;
}

}  // namespace

const wb::TypeInfo& menufeedback::static_type() {
  static const wb::TypeInfo info =
      wb::describe<menufeedback>("menufeedback")
          .field("locked_notice", &menufeedback::locked_notice)
          .field("locked_notice_text", &menufeedback::locked_notice_text)
          .field("hint", &menufeedback::hint)
          .field("skin_name", &menufeedback::skin_name)
          .field("skin_names", &menufeedback::skin_names)
          .field("in_use", &menufeedback::in_use)
          .field("owned", &menufeedback::owned)
          .field("buy_confirm", &menufeedback::buy_confirm)
          .field("buy_confirm_text", &menufeedback::buy_confirm_text)
          .op("onclicklockedlevel", &menufeedback::onclicklockedlevel)
          .op("hide_locked_notice", &menufeedback::hide_locked_notice)
          .op("ask_buy", &menufeedback::ask_buy)
          .op("confirm_buy", &menufeedback::confirm_buy)
          .op("close_buy", &menufeedback::close_buy)
          .build();
  return info;
}

void menufeedback::on_frame() {
  const menuhandler* menu = world().find<menuhandler>();
  if (!menu) {
    return;
  }
  // An empty list starts as false, so a menu without level buttons keeps its hint; dead references
  // are skipped below and do not hold the hint back.
  bool all_open = !menu->level.empty();
  // A clear stores the cleared scene's build number, and progress only grows: every level
  // up to the stored one has been cleared.
  const std::int32_t cleared = read_int(world(), keys::unlocklevel);
  for (const auto& ref : menu->level) {
    const wb::Button* button = ref.get();
    if (!button) {
      continue;
    }
    all_open = all_open && button->interactable();
    const std::optional<std::int32_t> level = level_of(*button);
    if (wb::Object* mark = button->object().find_child(kChosenMark)) {
      // A button without a level binding gives nullopt, which equals no number, so its mark stays
      // hidden.
      mark->set_active(level == menu->levelnumber);
    }
    if (wb::Object* mark = button->object().find_child(kClearedMark)) {
      mark->set_active(level && *level <= cleared);
    }
  }
  if (all_open) {
    show(hint, false);
  }

  const std::int32_t previewed = menu->charnumber;
  // Bounds are checked before indexing, and the text is set only when it differs, so an unchanged
  // preview does not rewrite the label each frame.
  if (wb::Text* label = skin_name.get();
      label && previewed >= 0 && static_cast<std::size_t>(previewed) < skin_names.size() &&
      label->text() != skin_names[static_cast<std::size_t>(previewed)]) {
    label->set_text(skin_names[static_cast<std::size_t>(previewed)]);
  }
  const bool mine = menu->owns_skin(previewed);
  const bool used = mine && read_int(world(), keys::skin) == previewed;
  show(in_use, used);
  show(owned, mine && !used);
}

void menufeedback::onclicklockedlevel(std::int32_t level_number) {
  if (wb::Text* label = locked_notice_text.get()) {
    label->set_text("Clear level " + std::to_string(level_number - 1) + " to open level " +
                    std::to_string(level_number));
  }
  show(locked_notice, true);
  // A repeated press restarts the wait: presses at 0 s and 1.5 s hide the notice at 3.5 s, not at
  // 2 s.
  cancel_calls("hide_locked_notice");
  call_later("hide_locked_notice", kNoticeSeconds);
}

void menufeedback::hide_locked_notice() {
  show(locked_notice, false);
}

void menufeedback::ask_buy() {
  const menuhandler* menu = world().find<menuhandler>();
  if (!menu) {
    return;
  }
  if (wb::Text* label = buy_confirm_text.get()) {
    // A negative value becomes a huge index in this cast, but the sign test below comes first and
    // picks the fallback name.
    const auto index = static_cast<std::size_t>(menu->value);
    const std::string name =
        menu->value >= 0 && index < skin_names.size() ? skin_names[index] : "this skin";
    label->set_text("Buy " + name + " for " +
                    std::to_string(static_cast<std::int64_t>(menu->value) * kSkinPriceStep) +
                    " coins?");
  }
  show(buy_confirm, true);
}

void menufeedback::confirm_buy() {
  close_buy();
  menuhandler* menu = world().find<menuhandler>();
  if (!menu) {
    return;
  }
  // onclick_buy returns nothing, so ownership before and after tells the outcome: already owned
  // stays silent, newly owned plays purchase, still not owned plays denied.
  const bool had = menu->owns_skin(menu->value);
  menu->onclick_buy();
  if (had) {
    return;
  }
  // Too few coins: the controller shows its notice; the refusal is heard as well.
  play_sound(world(), menu->owns_skin(menu->value) ? sounds::purchase : sounds::denied);
}

void menufeedback::close_buy() {
  show(buy_confirm, false);
}

}  // namespace game
