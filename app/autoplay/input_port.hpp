#pragma once
// The one door for a run's inputs when they are to be written down or played back: the
// autoplayer, the window's devices and a replayed tape all hand their inputs to an
// InputPort, which passes them to the world (engine/input's InputActions, the touch
// joystick's held axes) and, while recording, appends them to a tape under the number of
// the frame about to run. So a recorded run and its replay feed the world the same calls in
// the same order before the same frames.
//
// Main thread only. The world must outlive the port.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/autoplay/input_tape.hpp"
#include "engine/core/math.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input_names.hpp"

namespace app {

class InputPort {
 public:
  explicit InputPort(wb::World& world) : world_(world) {}

  // Starts writing every input down from now on into `tape` (which must outlive the port).
  void record_into(InputTape* tape) { tape_ = tape; }
  bool recording() const { return tape_ != nullptr; }

  // The number of the frame the next inputs come before; count one up after each frame.
  std::int64_t frame() const { return frame_; }
  void frame_done() { ++frame_; }

  // Holds a joystick axis ("Horizontal", "Vertical") as the runner's `axis` command does.
  // False when no joystick is live or the axis is unknown (nothing is written down then).
  bool axis(std::string_view name, float value);
  // Pointers in screen pixels, through the controls' routing (stick drags, buttons).
  void pointer_down(wb::Vec2 point, int pointer);
  void pointer_move(wb::Vec2 point, int pointer);
  void pointer_up(wb::Vec2 point, int pointer);
  // A command to an action of the controls; false when the map has no such action.
  bool action(std::string_view name, std::string_view how);
  // The window's devices. A gamepad's axes are reported every frame; the tape keeps only
  // the values that changed, so a gamepad at rest adds nothing to a recording.
  void key(wb::Key key, bool down);
  void pad_button(wb::PadButton button, bool down);
  void pad_axis(wb::PadAxis axis, float value);

  // Passes one event of a tape on (and writes it down again while recording). False when
  // the world cannot take it (an unknown name, no joystick at that frame).
  bool apply(const InputEvent& event);

 private:
  void write(InputEvent event);
  // A key, pad button or stick event; one the input names have no name for is not written,
  // as a tape could not name it again.
  void write_device(InputEvent::Kind kind, std::string name, std::string how, float value = 0.0f);

  wb::World& world_;
  InputTape* tape_ = nullptr;
  std::int64_t frame_ = 0;
  // The value of each gamepad axis last written down, none before the first.
  std::array<std::optional<float>, static_cast<std::size_t>(wb::PadAxis::count)> pad_axes_;
};

}  // namespace app
