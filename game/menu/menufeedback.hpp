#pragma once
// Answers to the menu's presses that the main menu controller leaves silent: the chosen
// level's button stays marked until another is chosen, a cleared level's button is ticked,
// a locked level says how to open it,
// the hint under the level buttons goes once every level is open, the skin screen names
// each skin and marks the one in use and the ones owned, and buying asks first.
//
// One beside the menu controller in the menu scene; it reads the controller (found by
// type) and changes only its own objects. Buttons of the scene call its operations.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handles.hpp"

namespace wb {
class Text;
}

namespace game {

class menufeedback : public wb::Component {
  WB_TYPE(menufeedback)
 public:
  // Each level button of the controller's `level` list has a child of this name, shown
  // while that button's level is the chosen one.
  static constexpr std::string_view kChosenMark = "Chosen";
  // ... and a child of this name, shown once that button's level has been cleared.
  static constexpr std::string_view kClearedMark = "Cleared";
  // Seconds the locked-level notice stays up.
  static constexpr double kNoticeSeconds = 2.0;

  // Notice shown when a locked level is pressed, and its text.
  wb::ObjectRef locked_notice;
  wb::ComponentRef<wb::Text> locked_notice_text;
  // The hint under the level buttons; hidden once every level button is open.
  wb::ObjectRef hint;
  // The previewed skin's name, from `skin_names` by preview index.
  wb::ComponentRef<wb::Text> skin_name;
  std::vector<std::string> skin_names;
  // Mark shown while the previewed skin is the one in use.
  wb::ObjectRef in_use;
  // Badge shown while the previewed skin is the player's but not in use (a bought one).
  wb::ObjectRef owned;
  // The purchase question and its text.
  wb::ObjectRef buy_confirm;
  wb::ComponentRef<wb::Text> buy_confirm_text;

  void on_frame() override;

  // A locked level button's refusal: "Clear level N-1 to open level N" for a while.
  void onclicklockedlevel(std::int32_t level_number);
  void hide_locked_notice();
  // Opens the purchase question for the previewed skin.
  void ask_buy();
  // Yes: the controller's purchase (unchanged), then the question closes.
  void confirm_buy();
  // No: the question closes.
  void close_buy();
};

}  // namespace game
