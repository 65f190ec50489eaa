// The SDL backend's devices through SDL's own event path: events pushed onto SDL's queue
// (under the dummy video driver, no display) and SDL's virtual joystick as the gamepad come
// out of pump() in our names, in order, pointers in drawable pixels.

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/sdl/devices.hpp"

namespace wb::sdl {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Writes every report into a list of lines.
class Reports final : public DeviceEvents {
 public:
  // Kept in order of arrival, so a test that matches the whole list also fails on an extra,
  // missing or swapped report.
  std::vector<std::string> lines;
  void closed() override { lines.push_back("closed"); }
  void away(bool away) override { lines.push_back(away ? "away" : "back"); }
  void resized() override { lines.push_back("resized"); }
  void key(Key key, bool down, bool repeat, bool alt) override {
    lines.push_back("key " + key_name(key) + (down ? " down" : " up") + (repeat ? " repeat" : "") +
                    (alt ? " alt" : ""));
  }
  void text(std::string_view utf8) override { lines.push_back("text " + std::string(utf8)); }
  void pointer(PointerPhase phase, Vec2 point, int pointer) override {
    // A phase that is neither down nor up reads as "move".
    const char* what = phase == PointerPhase::down ? "down"
                       : phase == PointerPhase::up ? "up"
                                                   : "move";
    // The casts drop fractions, so the tests choose positions that land on whole pixels.
    lines.push_back(std::string("pointer ") + std::to_string(pointer) + " " + what + " " +
                    std::to_string(static_cast<int>(point.x)) + " " +
                    std::to_string(static_cast<int>(point.y)));
  }
  void pad_button(PadButton button, bool down) override {
    lines.push_back("pad " + pad_button_name(button) + (down ? " down" : " up"));
  }
  void pad_lost() override { lines.push_back("pad lost"); }
  void pad_axis(PadAxis axis, float value) override {
    // Axes are reported again on later pumps even when unchanged, so zeros are left out here. An
    // axis at rest, or one returning to rest, leaves no line.
    if (value != 0.0f) {
      char line[64];
      // Two decimals hide the rounding of SDL's 16-bit axis range: a value a hair over one half
      // still prints as 0.50.
      std::snprintf(line, sizeof line, "axis %s %.2f", pad_axis_name(axis).c_str(),
                    static_cast<double>(value));
      lines.emplace_back(line);
    }
  }
};

class SdlDevices : public ::testing::Test {
 protected:
  void SetUp() override {
    // The hint has to come before the init call, because SDL chooses its video driver there.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    devices_ = std::make_unique<Devices>();
    // The result is thrown away, so each test's first own pump() holds only what that test caused.
    pump();  // whatever SDL queued at start-up
  }
  void TearDown() override {
    // The devices go while SDL's video subsystem is still up, the reverse of the order in SetUp.
    devices_.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  std::vector<std::string> pump() {
    // Without this, lines from an earlier pump would show up again in the next comparison.
    reports_.lines.clear();
    devices_->pump(reports_, space_);
    return reports_.lines;
  }
  // SDL copies the event into its queue, so callers may change and push the same variable again.
  // The result is 1 only when the event was queued; 0 means a filter dropped it. A failed assert
  // here leaves this helper but not the test that called it.
  static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  static void push_key(SDL_Scancode code, bool down, bool repeat = false, Uint16 mod = 0) {
    // Only the scancode names the key; the keysym's sym stays 0, so a name taken from sym would
    // not match.
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    push(e);
  }

  // A window of 640 × 360 points drawn in 1280 × 720 pixels (a high-density screen).
  PointerSpace space_{640, 360, 1280, 720};
  std::unique_ptr<Devices> devices_;
  Reports reports_;
};

// Twelve events go in and eleven lines come out, the one for F5 being absent.
TEST_F(SdlDevices, KeysComeOutByOurNamesAndKeysWithoutOneDoNot) {
  push_key(SDL_SCANCODE_W, true);
  push_key(SDL_SCANCODE_W, true, true);
  push_key(SDL_SCANCODE_W, false);
  push_key(SDL_SCANCODE_7, true);
  push_key(SDL_SCANCODE_0, true);
  push_key(SDL_SCANCODE_LSHIFT, true);
  // Alt comes from the modifier bits of the key event itself; no press of an Alt key was pushed
  // before it.
  push_key(SDL_SCANCODE_RETURN, true, false, KMOD_LALT);
  push_key(SDL_SCANCODE_GRAVE, true);
  push_key(SDL_SCANCODE_PAGEUP, true);
  push_key(SDL_SCANCODE_KP_ENTER, true);
  push_key(SDL_SCANCODE_F5, true);  // no name of ours
  push_key(SDL_SCANCODE_AC_BACK, true);
  EXPECT_THAT(pump(),
              ElementsAre("key W down", "key W down repeat", "key W up", "key 7 down", "key 0 down",
                          "key LeftShift down", "key Return down alt", "key Backquote down",
                          "key PageUp down", "key KeypadEnter down", "key Back down"));
}

// The mouse is pointer 0 and fingers count up from 1. Mouse positions are in window points and
// scale by 1280 / 640 = 2, so (100, 50) becomes (200, 100). Finger positions are fractions of the
// window, so (0.25, 0.5) becomes (0.25 × 1280, 0.5 × 720) = (320, 360).
TEST_F(SdlDevices, TheMouseAndEachFingerArePointersInDrawablePixels) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 100;
  e.button.y = 50;
  push(e);
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_RIGHT;  // only the left button presses
  push(e);
  e.type = SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  // This release leaves no line, since the finger events already tell the same touch and it would
  // otherwise count twice.
  e.button.which = SDL_TOUCH_MOUSEID;  // the mouse SDL makes of a finger
  push(e);
  SDL_Event m{};
  m.type = SDL_MOUSEMOTION;
  m.motion.x = 320;
  m.motion.y = 180;
  push(m);
  SDL_Event f{};
  f.type = SDL_FINGERDOWN;
  // SDL's finger ids do not come out as they are: 1234 becomes pointer 1 and 99 becomes pointer 2,
  // in order of touching.
  f.tfinger.fingerId = 1234;
  f.tfinger.x = 0.25f;
  f.tfinger.y = 0.5f;
  push(f);
  f.tfinger.fingerId = 99;  // a second finger at once
  f.tfinger.x = 0.75f;
  push(f);
  // The move is matched by id, so it belongs to pointer 1 although finger 99 touched later.
  f.type = SDL_FINGERMOTION;
  f.tfinger.fingerId = 1234;
  f.tfinger.x = 0.5f;
  push(f);
  // Lifting the finger ends its hold on number 1; the next touch with id 1234 gets 3, the next
  // unused number.
  f.type = SDL_FINGERUP;
  push(f);
  f.type = SDL_FINGERDOWN;  // the same id touching again is a finger of its own
  push(f);
  EXPECT_THAT(pump(), ElementsAre("pointer 0 down 200 100", "pointer 0 move 640 360",
                                  "pointer 1 down 320 360", "pointer 2 down 960 360",
                                  "pointer 1 move 640 360", "pointer 1 up 640 360",
                                  "pointer 3 down 640 360"));
}

// Losing focus, being minimized and going to the background all read as "away", and their
// opposites as "back". SDL_WINDOWEVENT_MOVED gives no line, so ten events make nine.
TEST_F(SdlDevices, TheWindowAndTheAppReportFocusBackgroundSizeTextAndClosing) {
  SDL_Event w{};
  w.type = SDL_WINDOWEVENT;
  for (Uint8 event :
       {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_MINIMIZED,
        SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_SIZE_CHANGED, SDL_WINDOWEVENT_MOVED}) {
    w.window.event = event;
    push(w);
  }
  for (Uint32 type : {SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERFOREGROUND}) {
    SDL_Event a{};
    a.type = type;
    push(a);
  }
  SDL_Event t{};
  t.type = SDL_TEXTINPUT;
  SDL_strlcpy(t.text.text, "pref coins", sizeof t.text.text);
  push(t);
  SDL_Event q{};
  q.type = SDL_QUIT;
  push(q);
  EXPECT_THAT(pump(), ElementsAre("away", "back", "away", "back", "resized", "away", "back",
                                  "text pref coins", "closed"));
}

TEST_F(SdlDevices, AVirtualGamepadsButtonsAndAxesComeOutUntilItGoes) {
  const int index = SDL_JoystickAttachVirtual(
      SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
  // This is a device index, which SDL keeps apart from the instance id needed further down.
  ASSERT_GE(index, 0) << SDL_GetError();
  // This pump opens the gamepad but reports nothing. It must run before the lookup below, because
  // SDL_JoystickFromInstanceID finds only joysticks that are already open.
  EXPECT_THAT(pump(), IsEmpty());
  ASSERT_TRUE(devices_->has_pad()) << "a connected gamepad is opened";
  SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
  ASSERT_NE(stick, nullptr);
  // The setters only store the new state; SDL_JoystickUpdate() turns it into events for the next
  // pump().
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  // A trigger's joystick axis runs over the whole range: its middle is half pulled.
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
  SDL_JoystickUpdate();
  EXPECT_THAT(pump(), ElementsAre("pad a down", "pad dpad_left down", "axis left_x 1.00",
                                  "axis right_trigger 0.50"));
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 0);
  SDL_JoystickUpdate();
  // The held axes come out again without having moved, while the held dpad_left does not: buttons
  // are reported on change, axes on each of these pumps.
  EXPECT_THAT(pump(), ElementsAre("pad a up", "axis left_x 1.00", "axis right_trigger 0.50"));
  devices_->rumble();  // a virtual pad takes it without a motor
  ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
  // The pad goes while dpad_left is down, so its release is reported first and no button stays
  // held. Button a was already up and gets no second release.
  EXPECT_THAT(pump(), ElementsAre("pad dpad_left up", "pad lost"));
  EXPECT_FALSE(devices_->has_pad());
}

}  // namespace
}  // namespace wb::sdl
