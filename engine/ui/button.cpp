/*
 * Describes Button and PointerEvents to the registry, picks a button's tint from its state and
 * turns pointer calls into raised event lists. Each of those calls asks live() first and does
 * nothing when it is false.
 */
#include "engine/ui/button.hpp"

#include "engine/audio/audio.hpp"
#include "engine/core/describe.hpp"
#include "engine/core/object.hpp"

namespace wb {

const TypeInfo& Button::static_type() {
  // Built once, on the first call. The transition names stand in the order of the enumerators of
  // Transition.
  static const TypeInfo info =
      describe<Button>("Button")
          .property("interactable", &Button::interactable, &Button::set_interactable)
          .field("on_click", &Button::on_click)
          .field("on_refused", &Button::on_refused)
          .field("sound", &Button::sound)
          .enum_field("transition", &Button::transition_, {"none", "color_tint"})
          .field("normal_tint", &Button::normal_tint)
          .field("pressed_tint", &Button::pressed_tint)
          .field("disabled_tint", &Button::disabled_tint)
          .build();
  return info;
}

Color Button::current_tint() const {
  if (transition_ == Transition::none) {
    return kWhite;
  }
  // Tested before pressed_, so a button disabled while held shows the disabled tint.
  if (!interactable_) {
    return disabled_tint;
  }
  return pressed_ ? pressed_tint : normal_tint;
}

bool Button::click() {
  if (!live()) {
    return false;
  }
  Audio* audio = world().system<Audio>();
  if (!interactable_) {
    if (audio) {
      audio->play("denied");
    }
    on_refused.raise();
    return false;
  }
  // The sound starts before the handlers run, so a handler that changes `sound` affects only later
  // clicks.
  if (audio && !sound.empty()) {
    audio->play(sound);
  }
  on_click.raise();
  return true;
}

const TypeInfo& PointerEvents::static_type() {
  static const TypeInfo info = describe<PointerEvents>("PointerEvents")
                                   .field("on_down", &PointerEvents::on_down)
                                   .field("on_up", &PointerEvents::on_up)
                                   .build();
  return info;
}

bool PointerEvents::press() {
  if (!live()) {
    return false;
  }
  on_down.raise();
  return true;
}

bool PointerEvents::release() {
  if (!live()) {
    return false;
  }
  on_up.raise();
  return true;
}

}  // namespace wb
