/*
 * Drains SDL's event queue and hands the events it knows to a DeviceEvents sink under the engine's
 * own key, button, axis and pointer names. pump() translates through the tables and helpers above
 * it, scales positions to drawable pixels, and finishes by reading the axes of the open gamepad.
 * That gamepad is opened and closed by events inside pump(), so rumble() does nothing until a pump
 * has seen one connected. Finger numbers persist between pumps, since a touch may span many of
 * them.
 */
#include "engine/platform/sdl/devices.hpp"

#include <algorithm>
#include <utility>

#include "engine/log/log.hpp"
#include "sdl_calls.hpp"

namespace wb::sdl {

namespace {

// Keys outside the two runs that key_of_scancode() computes. Digit 0 is here because SDL places
// its scancode after 9, while Key has digit_0 before the other digits.
constexpr std::pair<SDL_Scancode, Key> kKeys[] = {
    {SDL_SCANCODE_0, Key::digit_0},         {SDL_SCANCODE_LEFT, Key::left},
    {SDL_SCANCODE_RIGHT, Key::right},       {SDL_SCANCODE_UP, Key::up},
    {SDL_SCANCODE_DOWN, Key::down},         {SDL_SCANCODE_SPACE, Key::space},
    {SDL_SCANCODE_ESCAPE, Key::escape},     {SDL_SCANCODE_RETURN, Key::enter},
    {SDL_SCANCODE_TAB, Key::tab},           {SDL_SCANCODE_BACKSPACE, Key::backspace},
    {SDL_SCANCODE_LSHIFT, Key::left_shift}, {SDL_SCANCODE_RSHIFT, Key::right_shift},
    {SDL_SCANCODE_LCTRL, Key::left_ctrl},   {SDL_SCANCODE_RCTRL, Key::right_ctrl},
    {SDL_SCANCODE_LALT, Key::left_alt},     {SDL_SCANCODE_RALT, Key::right_alt},
    {SDL_SCANCODE_AC_BACK, Key::back},      {SDL_SCANCODE_GRAVE, Key::backquote},
    {SDL_SCANCODE_PAGEUP, Key::page_up},    {SDL_SCANCODE_PAGEDOWN, Key::page_down},
    {SDL_SCANCODE_F11, Key::f11},           {SDL_SCANCODE_KP_ENTER, Key::keypad_enter},
};

// A button missing here makes pad_button_of() return nullopt, and pump() then drops its events.
constexpr std::pair<SDL_GameControllerButton, PadButton> kPadButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, PadButton::a},
    {SDL_CONTROLLER_BUTTON_B, PadButton::b},
    {SDL_CONTROLLER_BUTTON_X, PadButton::x},
    {SDL_CONTROLLER_BUTTON_Y, PadButton::y},
    {SDL_CONTROLLER_BUTTON_BACK, PadButton::back},
    {SDL_CONTROLLER_BUTTON_START, PadButton::start},
    {SDL_CONTROLLER_BUTTON_GUIDE, PadButton::guide},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::left_shoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButton::right_shoulder},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, PadButton::left_stick},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, PadButton::right_stick},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::dpad_up},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::dpad_down},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::dpad_left},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::dpad_right},
};

constexpr std::pair<SDL_GameControllerAxis, PadAxis> kPadAxes[] = {
    {SDL_CONTROLLER_AXIS_LEFTX, PadAxis::left_x},
    {SDL_CONTROLLER_AXIS_LEFTY, PadAxis::left_y},
    {SDL_CONTROLLER_AXIS_RIGHTX, PadAxis::right_x},
    {SDL_CONTROLLER_AXIS_RIGHTY, PadAxis::right_y},
    {SDL_CONTROLLER_AXIS_TRIGGERLEFT, PadAxis::left_trigger},
    {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, PadAxis::right_trigger},
};

// The constructor starts and the destructor stops this same set. SDL counts the starts of each
// part, so stopping them here leaves a window's own start of the events part standing.
constexpr Uint32 kParts = SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER;

// Mouse positions are in window points; the UI's are drawable pixels.
Vec2 to_pixels(const PointerSpace& s, int x, int y) {
  // With a window 800 points wide and 1600 pixels to draw on, x = 100 becomes 200. The max() keeps
  // a window of zero size from dividing by zero.
  return Vec2(static_cast<float>(x) * static_cast<float>(s.drawable_width) /
                  static_cast<float>(std::max(s.window_width, 1)),
              static_cast<float>(y) * static_cast<float>(s.drawable_height) /
                  static_cast<float>(std::max(s.window_height, 1)));
}

// Motion falls to the default, so callers must pass only mouse or finger event types.
PointerPhase phase_of(Uint32 type) {
  switch (type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_FINGERDOWN:
      return PointerPhase::down;
    case SDL_MOUSEBUTTONUP:
    case SDL_FINGERUP:
      return PointerPhase::up;
    default:
      return PointerPhase::move;
  }
}

}  // namespace

std::optional<Key> key_of_scancode(int scancode) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    // Relies on Key listing a to z in order without gaps, as SDL does: C is 2 past A, giving
    // Key::a + 2.
    return static_cast<Key>(static_cast<int>(Key::a) + (scancode - SDL_SCANCODE_A));
  }
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
    // SDL_SCANCODE_3 is 2 past SDL_SCANCODE_1, giving digit_0 + 1 + 2, so Key must keep its digits
    // consecutive too.
    return static_cast<Key>(static_cast<int>(Key::digit_0) + 1 + (scancode - SDL_SCANCODE_1));
  }
  for (const auto& [code, key] : kKeys) {
    if (code == scancode) {
      return key;
    }
  }
  return std::nullopt;
}

std::optional<PadButton> pad_button_of(int game_controller_button) {
  for (const auto& [code, button] : kPadButtons) {
    if (code == game_controller_button) {
      return button;
    }
  }
  return std::nullopt;
}

Devices::Devices() {
  // SDL opens once, for whichever part asks first: the windowed face makes its devices
  // before it opens the window.
  if (std::string error; !open_library(error)) {
    log_warning("input: no gamepads ({})", error);
  } else if (SDL_InitSubSystem(kParts) != 0) {
    log_warning("input: no gamepads ({})", SDL_GetError());
  }
}

Devices::~Devices() {
  // Without the library the table's entries are null, so nothing can be closed or stopped through
  // it.
  if (!library_open()) {
    return;
  }
  // The gamepad has to close before the subsystem that owns it stops.
  if (pad_) {
    SDL_GameControllerClose(pad_);
  }
  SDL_QuitSubSystem(kParts);
}

// try_emplace leaves a known finger's number alone, and the counter moves only for a new one.
// Numbers are not reused: if pointers 1 and 2 are down and 1 lifts, the next touch becomes 3.
int Devices::finger_pointer(std::int64_t finger) {
  auto [it, added] = fingers_.try_emplace(finger, next_finger_);
  if (added) {
    ++next_finger_;
  }
  return it->second;
}

void Devices::pump(DeviceEvents& sink, const PointerSpace& space) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        sink.closed();
        break;
      case SDL_APP_WILLENTERBACKGROUND:
      // Both background events report away(true), and minimizing may add a lost focus to its own
      // report, so the sink must accept repeats.
      case SDL_APP_DIDENTERBACKGROUND:
        sink.away(true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        sink.away(false);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
            e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
          sink.away(true);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                   e.window.event == SDL_WINDOWEVENT_RESTORED) {
          sink.away(false);
        } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          sink.resized();
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // A finger reports its own events; SDL's mouse made of it is left out.
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
          sink.pointer(phase_of(e.type), to_pixels(space, e.button.x, e.button.y), 0);
        }
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) {
          sink.pointer(PointerPhase::move, to_pixels(space, e.motion.x, e.motion.y), 0);
        }
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // SDL gives finger positions as fractions of the window, so 0.5 across 1600 drawable
        // pixels is 800.
        const Vec2 at(e.tfinger.x * static_cast<float>(space.drawable_width),
                      e.tfinger.y * static_cast<float>(space.drawable_height));
        const int pointer = finger_pointer(e.tfinger.fingerId);
        if (e.type == SDL_FINGERUP) {
          // The number was taken before this erase, so the lift carries the same pointer as the
          // touch it ends.
          fingers_.erase(e.tfinger.fingerId);
        }
        sink.pointer(phase_of(e.type), at, pointer);
        break;
      }
      case SDL_TEXTINPUT:
        // The text lives inside e and the next poll overwrites it, so a sink that keeps it must
        // copy it.
        sink.text(e.text.text);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (std::optional<Key> key = key_of_scancode(e.key.keysym.scancode)) {
          sink.key(*key, e.type == SDL_KEYDOWN, e.key.repeat != 0,
                   (e.key.keysym.mod & KMOD_ALT) != 0);
        }
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        if (std::optional<PadButton> b = pad_button_of(e.cbutton.button)) {
          sink.pad_button(*b, e.type == SDL_CONTROLLERBUTTONDOWN);
        }
        break;
      case SDL_CONTROLLERDEVICEADDED:
        // In this event `which` is a device index, as SDL_GameControllerOpen expects; in the
        // removal event it is an instance id. Another gamepad is ignored while one is open.
        if (!pad_) {
          pad_ = SDL_GameControllerOpen(e.cdevice.which);
        }
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        // Matched by instance id, so that unplugging some other gamepad leaves the one in use
        // alone.
        if (pad_ && SDL_GameControllerGetJoystick(pad_) &&
            SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_)) == e.cdevice.which) {
          SDL_GameControllerClose(pad_);
          pad_ = nullptr;
          sink.pad_lost();
        }
        break;
      default:
        break;
    }
  }
  // Read after the queue is empty, so a gamepad removed during this pump is not asked for its
  // axes. A reading of 32767 becomes 1.0 and 16384 about 0.5.
  if (pad_) {
    for (const auto& [sdl_axis, axis] : kPadAxes) {
      sink.pad_axis(axis, static_cast<float>(SDL_GameControllerGetAxis(pad_, sdl_axis)) / 32767.0f);
    }
  }
}

void Devices::set_text_input(bool on) {
  on ? SDL_StartTextInput() : SDL_StopTextInput();
}

void Devices::rumble() {
  if (pad_) {
    // The low-frequency motor runs at about three eighths of full strength and the high-frequency
    // one at three quarters, for 250 ms.
    SDL_GameControllerRumble(pad_, 0x6000, 0xC000, 250);
  }
}

}  // namespace wb::sdl
