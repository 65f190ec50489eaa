/*
 * Turns pointer, key and gamepad input into calls on the scene's joysticks, run button and UI
 * buttons. A press is offered to the ad view, then to the joysticks, then to the UiSystem; a stick
 * that takes it is remembered in drags_, so that later moves and the release reach the same stick.
 * The held axes and run state are remembered too, so a repeated call with the same value does
 * nothing. Clicks made without a pointer search the UiSystem's draw list from its end, where the
 * topmost objects are.
 */
#include "engine/render/screen_controls.hpp"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/object.hpp"
#include "engine/render/ui_pass.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/ui_system.hpp"

namespace wb {

namespace {

constexpr std::string_view kAttackOps[] = {"onclickattack", "onclickattack2", "onclickattack1"};
constexpr std::string_view kFireOps[] = {"on_click_instantiate"};
constexpr std::string_view kPanelOps[] = {"onclickbutton"};

}  // namespace

void ScreenControls::pointer_down(Vec2 point, int pointer, int width, int height) {
  if (ads_ && ads_->pointer_down(point, width, height)) {
    return;
  }
  for (Component* c : world_.find_all<TouchJoystick>()) {
    if (!c || !c->live()) {
      continue;
    }
    auto* stick = static_cast<TouchJoystick*>(c);
    Rect rect = joystick_rect(*stick, width, height);
    float radius = std::min(rect.width(), rect.height()) * 0.5f;
    // A press up to a quarter beyond the rim still counts, and a rectangle of almost no size is
    // never grabbed. For a 200 × 200 rectangle the radius is 100, so a press within 125 pixels of
    // the centre takes the stick, with a reach of 55.
    if (radius > 1.0f && glm::length(point - rect.center()) <= radius * 1.25f) {
      // Centre and reach stay as they were at the press, so a layout change during the drag does
      // not shift the stick.
      Drag drag{pointer, stick, rect.center(), radius * 0.55f};
      stick->set_stick(TouchJoystick::stick_offset_from_drag(drag.centre, point, drag.reach));
      drags_.push_back(drag);
      return;
    }
  }
  if (auto* ui = world_.system<UiSystem>()) {
    ui->pointer_down(point, pointer);
  }
}

void ScreenControls::pointer_move(Vec2 point, int pointer) {
  for (Drag& d : drags_) {
    if (d.pointer == pointer) {
      if (TouchJoystick* stick = d.stick.get()) {
        stick->set_stick(TouchJoystick::stick_offset_from_drag(d.centre, point, d.reach));
      }
    }
  }
}

void ScreenControls::pointer_up(Vec2 point, int pointer) {
  for (auto it = drags_.begin(); it != drags_.end(); ++it) {
    if (it->pointer == pointer) {
      if (TouchJoystick* stick = it->stick.get()) {
        stick->set_stick(Vec2(0.0f));
      }
      // Returns straight after erasing, since erase invalidates the iterator. The UiSystem is not
      // told about a pointer that a stick held.
      drags_.erase(it);
      return;
    }
  }
  if (auto* ui = world_.system<UiSystem>()) {
    ui->pointer_up(point, pointer);
  }
}

void ScreenControls::release_all() {
  for (Drag& d : drags_) {
    if (TouchJoystick* stick = d.stick.get()) {
      stick->set_stick(Vec2(0.0f));
    }
  }
  drags_.clear();
  set_run(false);
  apply_axes(0.0f, 0.0f);
}

void ScreenControls::apply_axes(float horizontal, float vertical) {
  // Clamping comes before the comparison, so 1.5 followed by 1.2 counts as the same held 1.0.
  horizontal = std::clamp(horizontal, -1.0f, 1.0f);
  vertical = std::clamp(vertical, -1.0f, 1.0f);
  if (horizontal == held_h_ && vertical == held_v_) {
    return;
  }
  held_h_ = horizontal;
  held_v_ = vertical;
  for (Component* c : world_.find_all<TouchJoystick>()) {
    if (c && c->live()) {
      auto* stick = static_cast<TouchJoystick*>(c);
      stick->hold_axis("Horizontal", horizontal);
      stick->hold_axis("Vertical", vertical);
    }
  }
}

void ScreenControls::set_run(bool held) {
  if (held == run_held_) {
    return;
  }
  run_held_ = held;
  const TypeInfo* type = types_.find("runbutton");
  Component* run = type ? world_.find(*type) : nullptr;
  if (!run || !run->object().active_in_hierarchy()) {
    return;
  }
  if (auto* events = run->object().get<PointerEvents>()) {
    held ? events->press() : events->release();
  }
}

bool ScreenControls::attack() {
  return click_first(kAttackOps, std::size(kAttackOps), {});
}

bool ScreenControls::fire() {
  return click_first(kFireOps, std::size(kFireOps), {});
}

void ScreenControls::back() {
  if (ads_ && ads_->back()) {
    return;
  }
  // A click that returns false counts as not handled, so the next choice is tried.
  if (click_first(kPanelOps, 1, 3) || click_first(kPanelOps, 1, 7)) {
    return;
  }
  click_named_back();
}

bool ScreenControls::click_first(const std::string_view* ops, std::size_t count,
                                 std::optional<std::int32_t> arg) {
  auto* ui = world_.system<UiSystem>();
  if (!ui) {
    return false;
  }
  const std::vector<Object*>& list = ui->draw_list();
  // The outer loop runs over the names, so a button for an earlier name wins over one drawn above
  // it that has only a later name. The first match ends the search, even when its click returns
  // false.
  for (std::size_t i = 0; i < count; ++i) {
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
      Button* button = *it ? (*it)->get<Button>() : nullptr;
      if (!button || !button->live() || !button->interactable()) {
        continue;
      }
      for (const EventTarget& e : button->on_click.entries) {
        if (e.operation && e.operation->name == ops[i] && (!arg || e.arg == *arg)) {
          return button->click();
        }
      }
    }
  }
  return false;
}

bool ScreenControls::click_named_back() {
  auto* ui = world_.system<UiSystem>();
  if (!ui) {
    return false;
  }
  const std::vector<Object*>& list = ui->draw_list();
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    Button* button = *it ? (*it)->get<Button>() : nullptr;
    if (!button || !button->live() || !button->interactable()) {
      continue;
    }
    // Matched in lower case and anywhere in the name: "BtnClose" becomes "btnclose" and is found.
    std::string name = (*it)->name();
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (name.find("back") != std::string::npos || name.find("close") != std::string::npos) {
      return button->click();
    }
  }
  return false;
}

}  // namespace wb
