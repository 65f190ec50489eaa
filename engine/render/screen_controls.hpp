#pragma once
// The on-screen controls of the windowed game as the input devices reach them: pointers
// (the mouse and each touch finger) on the joystick's stick and on UI buttons, the keys
// and gamepad buttons that stand for the scene's controls.
//
// - A pointer that goes down on a live TouchJoystick's stick drags it until that pointer
//   goes up; any other pointer goes to the UiSystem (buttons, pointer events). Pointers are
//   told apart by number, so one finger can steer while another presses a button.
// - While the AdView shows a full-screen ad, every pointer is the ad's.
// - Steering from keys or a gamepad is held on every live joystick with hold_axis, passed
//   on only when it changes (so the console's `axis` command holds while no key is down).
// - Run: the PointerEvents of the scene's "runbutton" behaviour are pressed and released.
// - Attack and fire click the topmost shown, interactable button whose click calls the
//   melee attack ("onclickattack", else "onclickattack2", "onclickattack1") or the fire
//   attack ("on_click_instantiate").
// - Back: leaves an ad, else clicks the shown pause button (onclickbutton 3), else the
//   shown button that resumes play (onclickbutton 7), else a shown button named like
//   "Back" or "Close".
// Main thread only.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/handles.hpp"
#include "engine/core/math.hpp"
#include "engine/core/type_info.hpp"
#include "engine/core/world.hpp"
#include "engine/packages/joystick/touch_joystick.hpp"
#include "engine/render/ad_view.hpp"

namespace wb {

class ScreenControls {
 public:
  // `ads` may be null (no ad view).
  ScreenControls(World& world, const TypeRegistry& types, AdView* ads)
      : world_(world), types_(types), ads_(ads) {}

  // Pointers in drawable pixels on a screen of width × height.
  void pointer_down(Vec2 point, int pointer, int width, int height);
  void pointer_move(Vec2 point, int pointer);
  void pointer_up(Vec2 point, int pointer);
  // Lets go of everything held (focus lost, console opened).
  void release_all();

  void apply_axes(float horizontal, float vertical);
  void set_run(bool held);
  bool attack();
  bool fire();
  void back();

 private:
  struct Drag {
    int pointer;
    ComponentRef<TouchJoystick> stick;
    Vec2 centre;
    float reach;
  };
  bool click_first(const std::string_view* ops, std::size_t count, std::optional<std::int32_t> arg);
  bool click_named_back();

  World& world_;
  const TypeRegistry& types_;
  AdView* ads_;
  std::vector<Drag> drags_;
  float held_h_ = 0.0f;
  float held_v_ = 0.0f;
  bool run_held_ = false;
};

}  // namespace wb
