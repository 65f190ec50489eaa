#pragma once
// UI objects that take pointer input: "Button" (a click) and "PointerEvents" (down and up).
// The UiSystem routes the pointer to them (ui_system.hpp); the runner and tests call
// click(), press() and release() directly. Main thread only.

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/event_list.hpp"
#include "engine/ui/ui_values.hpp"

namespace wb {

// How a button shows its state: not at all, or by tinting the image on its object.
enum class Transition { none, color_tint };

// "Button". Registry fields: "interactable", "on_click", "on_refused", "sound",
// "transition", "normal_tint", "pressed_tint", "disabled_tint".
//
// Every press answers: a click plays `sound` ("button" unless the scene names another, ""
// for none) through the world's Audio; a press on a shown button that is not interactable
// plays "denied" and raises on_refused, so a locked button can say how to open it.
class Button final : public Component {
  WB_TYPE(Button)
 public:
  EventList on_click;
  EventList on_refused;
  std::string sound = "button";
  Color normal_tint = kWhite;
  Color pressed_tint{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabled_tint{0.78f, 0.78f, 0.78f, 0.5f};

  bool interactable() const { return interactable_; }
  void set_interactable(bool interactable) { interactable_ = interactable; }
  Transition transition() const { return transition_; }
  void set_transition(Transition transition) { transition_ = transition; }

  // Held down by a pointer (set by the UiSystem between pointer down and up).
  bool pressed() const { return pressed_; }
  void set_pressed(bool pressed) { pressed_ = pressed; }

  // The tint the renderer multiplies the button's image colour by: white without a
  // transition; otherwise the disabled tint while not interactable, the pressed tint while
  // held, the normal tint else.
  Color current_tint() const;

  // Plays the click sound, raises on_click and returns true. Returns false while the
  // button is hidden (not active in the hierarchy), switched off, or not interactable; a
  // shown, switched-on button that is not interactable then plays "denied" and raises
  // on_refused.
  bool click();

 private:
  bool interactable_ = true;
  Transition transition_ = Transition::color_tint;
  bool pressed_ = false;
};

// "PointerEvents": raises its lists when a pointer goes down on the object and up again.
// Registry fields: "on_down", "on_up".
class PointerEvents final : public Component {
  WB_TYPE(PointerEvents)
 public:
  EventList on_down;
  EventList on_up;

  // Raise on_down / on_up and return true; false and nothing raised while the object is
  // hidden or the component is off.
  bool press();
  bool release();
};

}  // namespace wb
