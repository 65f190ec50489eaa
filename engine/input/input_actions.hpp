#pragma once
// InputActions: the one way into the world for the player's controls. The window's keys,
// gamepad and pointers, the console and the headless runner's `action` and `tap` commands,
// a replayed tape, the autoplayer and the monkey all arrive here. Nothing they do happens
// when it arrives: every input is queued, in the order it came, and the queue is flushed as
// the first step of the next frame (the input stage's frame-start work), so presses run
// their operations at one place in the frame, before any behaviour's step, whatever face
// produced them. The renderer only reads what the frame made of them.
//
// Actions (action_map.hpp, bound in content/input/bindings.yaml) carry a value: 1 while any
// of their keys is down, plus 1 for each bound gamepad button down, plus each bound gamepad
// axis direction's travel (0 inside kStickDeadZone), plus 1 while a command holds it. An
// action is down while its value is at least kDownThreshold. What a change does:
//   - axis targets: every live TouchJoystick holds each bound axis at the clamped sum of its
//     actions' value times direction, passed on only when that sum changes (so the
//     console's `axis` command keeps its value while no key changes it);
//   - hold targets: going down presses the PointerEvents of the shown object that carries
//     the hold type, going up releases them;
//   - press targets: going down tries the presses in order until one takes.
//
// Pointers (the mouse and each touch finger, told apart by number, in screen pixels of the
// UiSystem's screen size): while a full-screen ad is up every pointer is the AdSurface's; a
// pointer that goes down on a live TouchJoystick's stick drags it until it goes up, unless
// a control of the UI lies under it (a button wins over the stick's area) or a panel is
// drawn over the stick; any other goes to the UiSystem (buttons, pointer events). So one
// finger steers while another presses a button.
//
// Install one per world: world.add_system(std::make_unique<wb::InputActions>(world)), then
// set_bindings(). Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handles.hpp"
#include "engine/core/math.hpp"
#include "engine/core/type_info.hpp"
#include "engine/core/world.hpp"
#include "engine/input/action_map.hpp"
#include "engine/input/input_names.hpp"
#include "engine/packages/joystick/touch_joystick.hpp"

namespace wb {

// A stick direction moved less than this reads 0.
inline constexpr float kStickDeadZone = 0.2f;
// An action is down from this value on: any key or button, a trigger pulled about half way
// (16000 of the device's 32767).
inline constexpr float kDownThreshold = 16000.0f / 32767.0f;

class InputActions : public System {
 public:
  Stage stage() const override { return Stage::input; }
  explicit InputActions(World& world) : world_(world) {}

  // The actions to run from now on; `types` resolves the hold targets' type names (a name
  // it does not know holds nothing). Lets go of everything held first.
  void set_bindings(std::shared_ptr<const ActionMap> map, const TypeRegistry& types);
  const ActionMap* bindings() const { return map_.get(); }

  // Devices, queued for the next frame. Keys and buttons as they go down and up; gamepad
  // axes as the device reports them (-1..1), as often as it likes.
  void key(Key key, bool down);
  void pad_button(PadButton button, bool down);
  void pad_axis(PadAxis axis, float value);

  // The console and the runner: hold an action down, let it go, or both at once, queued
  // for the next frame. False (nothing queued) when the map has no such action.
  enum class Command { down, up, press };
  bool command(std::string_view action, Command what);

  // An action's current value and whether it is down; 0 / false for an unknown name.
  float value(std::string_view action) const;
  bool is_down(std::string_view action) const;

  // Pointers in screen pixels, queued for the next frame.
  void pointer_down(Vec2 point, int pointer);
  void pointer_move(Vec2 point, int pointer);
  void pointer_up(Vec2 point, int pointer);

  // Lets go of everything held (devices, commands, drags) once the inputs queued before it
  // have run: the console opened, the gamepad went.
  void release_all();
  // The app went to the background (its window lost the focus, a phone switched to another
  // app) or came back, queued like every input, so the same in every face. Going, it lets go
  // of everything held and the world stands still (PlatformServices::set_in_background);
  // coming back, the world goes on and a level in play opens its pause panel.
  void background(bool away);

  // The frame's start: the queued inputs run, in order.
  void on_frame_begin(World& world) override;
  // Inputs waiting for the next frame.
  std::size_t queued() const { return queue_.size(); }

 private:
  struct ActionState {
    bool command = false;
    bool down = false;
  };
  struct AxisHold {
    std::string name;
    float held = 0.0f;
  };
  struct Drag {
    int pointer;
    ComponentRef<TouchJoystick> stick;
    Vec2 centre;
    float reach;
  };

  // One input waiting for the frame; the queue keeps its memory, so a settled frame
  // allocates nothing.
  struct Queued {
    enum class Kind : std::uint8_t {
      key,
      pad_button,
      pad_axis,
      command,
      pointer_down,
      pointer_move,
      pointer_up,
      release_all,
      background
    };
    Kind kind = Kind::key;
    std::uint8_t code = 0;  // the key, button, axis or command
    bool down = false;
    float value = 0.0f;
    std::size_t action = 0;
    Vec2 point{0.0f};
    int pointer = 0;
  };
  void queue_pointer(Queued::Kind kind, Vec2 point, int pointer);
  void run(const Queued& input);
  void apply_key(Key key, bool down);
  void apply_pad_button(PadButton button, bool down);
  void apply_pad_axis(PadAxis axis, float value);
  void apply_command(std::size_t action, Command what);
  void apply_pointer_down(Vec2 point, int pointer);
  void apply_pointer_move(Vec2 point, int pointer);
  void apply_pointer_up(Vec2 point, int pointer);
  void apply_release_all();

  float action_value(std::size_t index) const;
  // Brings the targets up to date with the devices and commands.
  void update();
  void on_down_change(std::size_t index, bool down);
  bool run_press(const PressStep& step);
  Vec2 screen_size() const;

  World& world_;
  std::shared_ptr<const ActionMap> map_;
  std::vector<ActionState> states_;
  std::vector<const TypeInfo*> hold_types_;  // per action: the hold target's type, or null
  std::vector<AxisHold> axes_;
  std::array<bool, static_cast<std::size_t>(Key::count)> keys_{};
  std::array<bool, static_cast<std::size_t>(PadButton::count)> pad_buttons_{};
  std::array<float, static_cast<std::size_t>(PadAxis::count)> pad_axes_{};
  std::vector<Drag> drags_;
  std::vector<Queued> queue_;
  std::vector<Queued> running_;  // the queue being flushed; inputs it queues wait a frame
};

}  // namespace wb
