// The player's controls as the input devices reach them: one finger steers with the stick
// while another presses a button; keys, gamepad and commands press the bound actions.

#include "engine/input/input_actions.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/describe.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/input/stick_area.hpp"
#include "engine/packages/joystick/touch_joystick.hpp"
#include "engine/platform/ad_surface.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/elements.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/ui_system.hpp"

namespace {

// Records what the scene's controls call.
class Recorder : public wb::Component {
  WB_TYPE(Recorder)
 public:
  // Kept in call order and compared as a whole, so an extra or misplaced call fails a test just as
  // a missing one does.
  std::vector<std::string> calls;
  void onclickattack() { calls.push_back("attack"); }
  void on_click_instantiate() { calls.push_back("fire"); }
  // The number goes into the entry, so buttons that share this operation can be told apart: an
  // argument of 3 records "panel 3".
  void onclickbutton(std::int32_t panel) { calls.push_back("panel " + std::to_string(panel)); }
  void run_down() { calls.push_back("run down"); }
  void run_up() { calls.push_back("run up"); }
};

const wb::TypeInfo& Recorder::static_type() {
  // These strings are what target() looks up and what the press actions name, so they must match
  // the bindings letter for letter.
  static const wb::TypeInfo info = wb::describe<Recorder>("Recorder")
                                       .op("onclickattack", &Recorder::onclickattack)
                                       .op("on_click_instantiate", &Recorder::on_click_instantiate)
                                       .op("onclickbutton", &Recorder::onclickbutton)
                                       .op("run_down", &Recorder::run_down)
                                       .op("run_up", &Recorder::run_up)
                                       .build();
  return info;
}

// The scene's run-button behaviour, found by its type name.
class runbutton : public wb::Component {
  // Carries no operations: it only marks the object that the "run" action holds, while the
  // PointerEvents beside it do the recording.
  WB_TYPE(runbutton)
};
const wb::TypeInfo& runbutton::static_type() {
  static const wb::TypeInfo info = wb::describe<runbutton>("runbutton").build();
  return info;
}

// Keys and pad directions both feed the one action; direction is the sign it adds to the axis, so
// steer_left and steer_right share "Horizontal" with -1 and 1.
wb::Action axis_action(const char* name, std::vector<wb::Key> keys,
                       std::vector<wb::PadDirection> pad, const char* axis, float direction) {
  wb::Action a;
  a.name = name;
  a.keys = std::move(keys);
  a.pad_axes = std::move(pad);
  a.target.kind = wb::ActionTarget::Kind::axis;
  a.target.axis = axis;
  a.target.direction = direction;
  return a;
}

// The steps are alternatives in order of preference: the first one that finds something to act on
// takes the press and the rest are left alone.
wb::Action press_action(const char* name, std::vector<wb::Key> keys,
                        std::vector<wb::PressStep> presses) {
  wb::Action a;
  a.name = name;
  a.keys = std::move(keys);
  a.target.kind = wb::ActionTarget::Kind::press;
  a.target.presses = std::move(presses);
  return a;
}

// Without arg the step names the operation alone; with it the button's own argument has to match
// too, so "onclickbutton" with 3 and with 7 are two different steps.
wb::PressStep operation(const char* name, std::optional<std::int32_t> arg = {}) {
  return {wb::PressStep::Kind::operation, name, arg, {}};
}

// The game's controls, as content/input/bindings.yaml binds them.
std::shared_ptr<const wb::ActionMap> game_controls() {
  std::vector<wb::Action> actions;
  // The flag beside the pad axis picks its negative half: true answers to left_x below zero, false
  // to left_x above it.
  actions.push_back(axis_action("steer_left", {wb::Key::left}, {{wb::PadAxis::left_x, true}},
                                "Horizontal", -1.0f));
  actions.push_back(axis_action("steer_right", {wb::Key::right}, {{wb::PadAxis::left_x, false}},
                                "Horizontal", 1.0f));
  // Up is negative on the pad's y axis but positive on "Vertical", hence the negative half paired
  // with direction 1.
  actions.push_back(
      axis_action("steer_forward", {wb::Key::up}, {{wb::PadAxis::left_y, true}}, "Vertical", 1.0f));
  wb::Action run;
  run.name = "run";
  run.keys = {wb::Key::left_shift};
  run.pad_axes = {{wb::PadAxis::right_trigger, false}};
  // A hold target follows the control, with a down when it is pressed and an up when it is let go,
  // where a press target fires once.
  run.target.kind = wb::ActionTarget::Kind::hold;
  run.target.hold_type = "runbutton";
  actions.push_back(run);
  actions.push_back(press_action("attack", {wb::Key::space}, {operation("onclickattack")}));
  actions.push_back(
      press_action("fire", {wb::letter_key('F')}, {operation("on_click_instantiate")}));
  // The order matters: an open ad is left first, then the button for panel 3, then panel 7, and
  // last a button whose name contains "back" or "close" in either case.
  actions.push_back(press_action("back", {wb::Key::escape},
                                 {{wb::PressStep::Kind::leave_ad, {}, {}, {}},
                                  operation("onclickbutton", 3),
                                  operation("onclickbutton", 7),
                                  {wb::PressStep::Kind::button_named, {}, {}, {"back", "close"}}}));
  return std::make_shared<const wb::ActionMap>(std::move(actions));
}

class InputActionsTest : public ::testing::Test {
 protected:
  InputActionsTest() {
    // The hold target knows its behaviour only by the string "runbutton", so the type has to be in
    // the registry handed over with the bindings.
    types_.add(runbutton::static_type());
    world_.add_system(std::make_unique<wb::UiSystem>(world_)).set_screen_size(1920, 1080);
    ads_ = &world_.add_system(std::make_unique<wb::AdSurface>());
    // The ad test taps while the ad is up and then leaves it with Escape, so the ad must not
    // finish by itself.
    ads_->set_waits_for_player(true);
    input_ = &world_.add_system(std::make_unique<wb::InputActions>(world_));
    input_->set_bindings(game_controls(), types_);

    wb::Object& canvas = world_.create_object("Canvas");
    canvas.add<wb::Canvas>();
    // Added before the buttons, because target() puts a reference to the recorder into each of
    // their entries.
    recorder_ = &canvas.add<Recorder>();
    // Anchored to the bottom left corner: the square spans x 90 to 430 and y 650 to 990 on the
    // 1080 high screen, with its centre at (260, 820).
    wb::Object& stick = place(canvas, "Stick", {0, 1}, {90, -90}, {340, 340});
    stick_ = &stick.add<wb::TouchJoystick>();
    attack_ = &button(canvas, "Attack", {1600, 800}, "onclickattack");
    pause_ = &button(canvas, "Pause", {1800, 100}, "onclickbutton", 3);
    wb::Object& run = place(canvas, "Run", {0, 0}, {1300, 700}, {200, 200});
    run.add<wb::Image>();
    // The action finds this object through runbutton, and the down and up entries below then show
    // what it did.
    run.add<runbutton>();
    auto& events = run.add<wb::PointerEvents>();
    events.on_down.entries.push_back(target("run_down"));
    events.on_up.entries.push_back(target("run_up"));
    world_.awaken(canvas);
    world_.frame(1.0 / 60.0);
  }

  // The arg is stored for operations without a parameter as well; there it stays at 0 and plays no
  // part.
  wb::EventTarget target(const char* op, std::int32_t arg = 0) {
    return {wb::ComponentRef<wb::Component>(recorder_), Recorder::static_type().find_operation(op),
            arg};
  }
  wb::Object& place(wb::Object& parent, const char* name, wb::Vec2 anchor, wb::Vec2 position,
                    wb::Vec2 size) {
    wb::Object& o = world_.create_object(name, &parent);
    auto& rect = o.add<wb::UiRect>();
    // With both anchors and the pivot on one point, position is the offset of that corner from the
    // parent's same corner, and size is the plain width and height. {0, 0} means top left and {0,
    // 1} bottom left, since y grows downwards.
    rect.anchor_min = rect.anchor_max = rect.pivot = anchor;
    rect.position = position;
    rect.size = size;
    return o;
  }
  wb::Button& button(wb::Object& parent, const char* name, wb::Vec2 at, const char* op,
                     std::int32_t arg = 0) {
    // Every button is 200 by 120 from its top left corner, so one placed at (1600, 800) has its
    // centre at (1700, 860).
    wb::Object& o = place(parent, name, {0, 0}, at, {200, 120});
    o.add<wb::Image>();
    auto& b = o.add<wb::Button>();
    b.on_click.entries.push_back(target(op, arg));
    return b;
  }
  wb::Vec2 centre_of(const wb::Component& c) { return wb::screen_rect_of(c.object()).center(); }
  // Inputs run at the start of the next frame.
  void frame() { world_.frame(1.0 / 60.0); }
  // Down and up are both queued before the single frame, so a whole press fits in one frame;
  // pointer tells one finger from another.
  void tap(wb::Vec2 at, int pointer) {
    input_->pointer_down(at, pointer);
    input_->pointer_up(at, pointer);
    frame();
  }

  // Declared before world_ and so destroyed after it: the registry outlives the systems that were
  // given it.
  wb::TypeRegistry types_;
  wb::World world_;
  // The pointers from here on own nothing; they point at systems and components that live in
  // world_.
  wb::AdSurface* ads_ = nullptr;
  wb::InputActions* input_ = nullptr;
  Recorder* recorder_ = nullptr;
  wb::TouchJoystick* stick_ = nullptr;
  wb::Button* attack_ = nullptr;
  wb::Button* pause_ = nullptr;
};

TEST_F(InputActionsTest, OneFingerSteersWhileAnotherPressesAButton) {
  wb::Vec2 stick = wb::joystick_rect(*stick_, {1920, 1080}).center();
  EXPECT_EQ(stick, centre_of(*stick_)) << "a stick under a canvas is touched where it is laid out";
  input_->pointer_down(stick + wb::Vec2(0, -50), 1);
  frame();
  EXPECT_GT(stick_->axis("Vertical"), 0.4f) << "up the screen is forward";
  EXPECT_EQ(stick_->axis("Horizontal"), 0.0f);

  // A second pointer id, while pointer 1 is still down on the stick.
  tap(centre_of(*attack_), 2);
  EXPECT_EQ(recorder_->calls, std::vector<std::string>{"attack"});
  EXPECT_GT(stick_->axis("Vertical"), 0.4f) << "the steering finger still holds the stick";

  // 300 to the right is well outside the stick's half width of 170, so this also shows that a
  // finger keeps the stick after leaving its area.
  input_->pointer_move(stick + wb::Vec2(300, 0), 1);
  frame();
  EXPECT_FLOAT_EQ(stick_->axis("Horizontal"), 1.0f) << "dragged past the edge: full right";
  EXPECT_NEAR(stick_->axis("Vertical"), 0.0f, 1e-6f);
  input_->pointer_up(stick + wb::Vec2(300, 0), 1);
  frame();
  EXPECT_EQ(stick_->stick(), wb::Vec2(0.0f)) << "let go: the stick springs back";
}

TEST_F(InputActionsTest, AButtonWinsOverTheSticksAreaAndAPanelOverTheStickTakesItsPresses) {
  const wb::Vec2 stick = wb::joystick_rect(*stick_, {1920, 1080}).center();
  // The end panels' RESTART stands partly over the stick's ring; its centre lies within
  // the stick's reach.
  wb::Object& canvas = *world_.find_path("/Canvas");
  // Covers x 200 to 400 and y 620 to 740, so its centre (300, 680) is about 146 from the stick's
  // centre at (260, 820).
  wb::Button& restart = button(canvas, "Restart", {200, 620}, "onclickbutton", 4);
  // 170 is half the stick's size, which makes the limit 212.5. If the button stood farther out,
  // the stick would not compete for the finger and the checks below would prove nothing.
  ASSERT_LT(glm::length(centre_of(restart) - stick), 170.0f * 1.25f);
  tap(centre_of(restart), 1);
  EXPECT_EQ(recorder_->calls, std::vector<std::string>{"panel 4"});
  // Held down over a frame this time, because after a full tap the stick would be back at rest
  // whoever had taken the finger.
  input_->pointer_down(centre_of(restart), 1);
  frame();
  EXPECT_EQ(stick_->stick(), wb::Vec2(0.0f)) << "the button took the finger, not the stick";
  input_->pointer_up(centre_of(restart), 1);
  frame();
  EXPECT_EQ(recorder_->calls.size(), 2u);

  restart.object().set_active(false);  // a hidden button takes nothing: the stick has it
  // The same point as before, now 140 above the stick's centre, which reads as forward.
  input_->pointer_down(centre_of(restart), 1);
  frame();
  EXPECT_GT(stick_->axis("Vertical"), 0.4f);
  // No frame follows here; the release waits in the queue and runs ahead of the next pointer_down.
  input_->pointer_up(centre_of(restart), 1);

  // A panel drawn over the stick (a dimmed fail panel) holds the stick back.
  wb::Object& panel = place(canvas, "Panel", {0, 0}, {0, 0}, {1920, 1080});
  panel.add<wb::Image>();
  world_.awaken(panel);
  input_->pointer_down(stick, 1);
  frame();
  EXPECT_EQ(stick_->stick(), wb::Vec2(0.0f));
  input_->pointer_up(stick, 1);
  frame();
  panel.get<wb::Image>()->catch_pointer = false;  // a see-through picture does not
  input_->pointer_down(stick + wb::Vec2(0, -50), 1);
  frame();
  EXPECT_GT(stick_->axis("Vertical"), 0.4f);
  input_->pointer_up(stick, 1);
  frame();
  EXPECT_EQ(recorder_->calls.size(), 2u) << "nothing else was pressed";
}

TEST_F(InputActionsTest, KeysPressTheButtonsThatCallTheirOperations) {
  input_->key(wb::Key::space, true);
  input_->key(wb::Key::space, true);  // a key that is already down presses nothing again
  input_->key(wb::Key::space, false);
  input_->key(wb::letter_key('F'), true);  // no fire button in this scene: nothing
  // No ad is open, so the press falls to the next step, and the visible Pause button with argument
  // 3 ends the search.
  input_->key(wb::Key::escape, true);
  // Down and up arrive within one frame, yet both must be recorded: a quick press may not be lost.
  input_->key(wb::Key::left_shift, true);
  input_->key(wb::Key::left_shift, false);
  EXPECT_TRUE(recorder_->calls.empty()) << "nothing runs before the frame";
  frame();
  EXPECT_EQ(recorder_->calls,
            (std::vector<std::string>{"attack", "panel 3", "run down", "run up"}));

  recorder_->calls.clear();
  attack_->object().set_active(false);
  // Space was let go above, so this is a fresh press and only the hidden button can keep the list
  // empty.
  input_->key(wb::Key::space, true);
  frame();
  EXPECT_TRUE(recorder_->calls.empty()) << "a hidden attack button cannot be pressed";
}

TEST_F(InputActionsTest, BackFallsThroughToTheFirstButtonShown) {
  pause_->object().set_active(false);
  wb::Object* resume =
      &button(recorder_->object(), "Resume", {600, 600}, "onclickbutton", 7).object();
  // No operation step asks for argument 8, so this button can be reached only through its name, in
  // which "CLOSE" matches "close".
  button(recorder_->object(), "ShopCLOSE", {900, 600}, "onclickbutton", 8);

  ASSERT_TRUE(input_->command("back", wb::InputActions::Command::press));
  frame();
  resume->set_active(false);
  ASSERT_TRUE(input_->command("back", wb::InputActions::Command::press));
  frame();
  EXPECT_EQ(recorder_->calls, (std::vector<std::string>{"panel 7", "panel 8"}))
      << "resume first; then a button named like close";
}

TEST_F(InputActionsTest, SteeringSumsItsSourcesAndHoldsTheAxesOnlyWhenTheyChange) {
  input_->key(wb::Key::left, true);
  frame();
  EXPECT_FLOAT_EQ(stick_->axis("Horizontal"), -1.0f);
  // The sources add up: -1 from the key and 0.5 from the pad give -0.5.
  input_->pad_axis(wb::PadAxis::left_x, 0.5f);  // the stick pushed right against the key
  frame();
  EXPECT_FLOAT_EQ(stick_->axis("Horizontal"), -0.5f);
  input_->pad_axis(wb::PadAxis::left_x, -0.1f);  // inside the dead zone
  frame();
  EXPECT_FLOAT_EQ(stick_->axis("Horizontal"), -1.0f);
  input_->key(wb::Key::left, false);
  input_->pad_axis(wb::PadAxis::left_x, 0.0f);
  frame();
  EXPECT_FLOAT_EQ(stick_->axis("Horizontal"), 0.0f);

  input_->pad_axis(wb::PadAxis::left_y, -0.9f);  // the stick pushed up the screen
  // Key and pad both push forward, and the axis must still stop at 1.
  input_->key(wb::Key::up, true);
  frame();
  EXPECT_FLOAT_EQ(stick_->axis("Vertical"), 1.0f) << "clamped";
  input_->key(wb::Key::up, false);
  input_->pad_axis(wb::PadAxis::left_y, 0.0f);
  frame();
  // The console's `axis` command holds a value while no control changes.
  stick_->hold_axis("Vertical", 0.5f);
  // A pad value inside the dead zone and a key bound to no axis leave the steering sum at 0, so
  // that 0 must not be written over the held 0.5.
  input_->pad_axis(wb::PadAxis::left_y, 0.1f);
  input_->key(wb::Key::space, true);
  frame();
  EXPECT_FLOAT_EQ(stick_->axis("Vertical"), 0.5f);
}

TEST_F(InputActionsTest, ATriggerHoldsRunFromHalfWayAndCommandsHoldUntilLetGo) {
  input_->pad_axis(wb::PadAxis::right_trigger, 0.45f);
  frame();
  EXPECT_FALSE(input_->is_down("run"));
  input_->pad_axis(wb::PadAxis::right_trigger, 0.6f);
  frame();
  EXPECT_TRUE(input_->is_down("run"));
  // Queued together with the command below; the next frame lets go of run, which gives the single
  // "run up" checked at the end.
  input_->pad_axis(wb::PadAxis::right_trigger, 0.0f);

  ASSERT_TRUE(input_->command("steer_right", wb::InputActions::Command::down));
  frame();
  EXPECT_FLOAT_EQ(stick_->axis("Horizontal"), 1.0f);
  EXPECT_FLOAT_EQ(input_->value("steer_right"), 1.0f);
  ASSERT_TRUE(input_->command("steer_right", wb::InputActions::Command::up));
  frame();
  EXPECT_FLOAT_EQ(stick_->axis("Horizontal"), 0.0f);
  // The result tells whether the action exists, so a mistyped name is reported at once and not
  // silently dropped.
  EXPECT_FALSE(input_->command("dash", wb::InputActions::Command::press)) << "no such action";
  EXPECT_EQ(input_->queued(), 0u) << "nothing was queued for it";
  EXPECT_EQ(recorder_->calls, (std::vector<std::string>{"run down", "run up"}));
}

TEST_F(InputActionsTest, LettingGoOfEverythingReleasesHeldControls) {
  input_->key(wb::Key::left_shift, true);
  input_->key(wb::Key::left, true);
  input_->pointer_down(centre_of(*stick_) + wb::Vec2(0, -50), 1);
  // Takes its place in the queue like any input: the shift press still runs first, which is why
  // "run down" comes before "run up".
  input_->release_all();  // after the inputs before it
  frame();
  EXPECT_EQ(recorder_->calls, (std::vector<std::string>{"run down", "run up"}));
  EXPECT_EQ(stick_->axis("Horizontal"), 0.0f);
  EXPECT_EQ(stick_->axis("Vertical"), 0.0f);
  // No key-up was sent for left. Had release_all not forgotten the key, this would count as a
  // repeat and press nothing.
  input_->key(wb::Key::left, true);
  frame();
  EXPECT_FLOAT_EQ(stick_->axis("Horizontal"), -1.0f) << "a key pressed again counts again";
}

TEST_F(InputActionsTest, AFullScreenAdTakesEveryPointer) {
  std::vector<wb::AdOutcome> outcomes;
  ads_->show_full_screen({"AdMob", "Test interstitial", "", false},
                         [&](wb::AdOutcome o) { outcomes.push_back(o); });
  tap(centre_of(*attack_), 1);
  EXPECT_TRUE(recorder_->calls.empty()) << "the button under the ad gets nothing";
  // Pause is visible and would record "panel 3" if the press went on past the step that leaves the
  // ad.
  input_->key(wb::Key::escape, true);
  frame();
  EXPECT_EQ(outcomes, std::vector<wb::AdOutcome>{wb::AdOutcome::closed});
  EXPECT_TRUE(recorder_->calls.empty()) << "back left the ad and pressed nothing else";
}

}  // namespace
