// The windowed game's on-screen controls as the input devices reach them: one finger steers
// with the stick while another presses a button; keys stand for the scene's controls.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/describe.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/packages/joystick/touch_joystick.hpp"
#include "engine/render/ad_view.hpp"
#include "engine/render/screen_controls.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/elements.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/ui_system.hpp"

namespace {

// Records what the scene's controls call.
class Recorder : public wb::Component {
  WB_TYPE(Recorder)
 public:
  // In order of calling, so a test can check both what was called and how often.
  std::vector<std::string> calls;
  void onclickattack() { calls.push_back("attack"); }
  void on_click_instantiate() { calls.push_back("fire"); }
  // The number comes from the event entry's argument, so the log shows that it arrived.
  void onclickbutton(std::int32_t panel) { calls.push_back("panel " + std::to_string(panel)); }
  void run_down() { calls.push_back("run down"); }
  void run_up() { calls.push_back("run up"); }
};

const wb::TypeInfo& Recorder::static_type() {
  // Built once, on the first call. The names given here are the ones target() looks up, so a
  // renamed operation must change in both places.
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
  // Empty on purpose: the type itself is all the controls need in order to find the run button.
  WB_TYPE(runbutton)
};
const wb::TypeInfo& runbutton::static_type() {
  static const wb::TypeInfo info = wb::describe<runbutton>("runbutton").build();
  return info;
}

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

class ControlsTest : public ::testing::Test {
 protected:
  ControlsTest() {
    // Registered so that the type can be found by name through types_. Recorder needs no entry, as
    // target() asks its static_type() directly.
    types_.add(runbutton::static_type());
    world_.add_system(std::make_unique<wb::UiSystem>(world_));
    wb::Object& canvas = world_.create_object("Canvas");
    canvas.add<wb::Canvas>();
    // Set before any button is made, since target() points each event entry at this component.
    recorder_ = &canvas.add<Recorder>();

    // Anchored to the bottom left corner, 90 in from the left and 90 up from the bottom, as y
    // grows downwards.
    wb::Object& stick = place(canvas, "Stick", {0, 1}, {90, -90}, {340, 340});
    stick_ = &stick.add<wb::TouchJoystick>();
    attack_ = &button(canvas, "Attack", {1600, 800}, "onclickattack");
    // The argument 3 is what later shows up as "panel 3" when back() presses this button.
    button(canvas, "Pause", {1800, 100}, "onclickbutton", 3);
    wb::Object& run = place(canvas, "Run", {0, 0}, {1300, 700}, {200, 200});
    run.add<wb::Image>();
    run.add<runbutton>();
    // Down and up are bound separately instead of as one click, because running lasts as long as
    // the button is held.
    auto& events = run.add<wb::PointerEvents>();
    events.on_down.entries.push_back(target("run_down"));
    events.on_up.entries.push_back(target("run_up"));
    // The tree is awakened only once its components and event entries are all in place, and one
    // frame runs before any test begins.
    world_.awaken(canvas);
    world_.frame(1.0 / 60.0);
  }

  wb::EventTarget target(const char* op, std::int32_t arg = 0) {
    return {wb::ComponentRef<wb::Component>(recorder_), Recorder::static_type().find_operation(op),
            arg};
  }
  wb::Object& place(wb::Object& parent, const char* name, wb::Vec2 anchor, wb::Vec2 position,
                    wb::Vec2 size) {
    wb::Object& o = world_.create_object(name, &parent);
    auto& rect = o.add<wb::UiRect>();
    // With both anchors and the pivot at the same fraction, the rect does not stretch with its
    // parent, and position is the offset between the matching points. For {0, 0} that is the top
    // left corner: Attack at (1600, 800), sized 200 by 120, has its centre at (1700, 860).
    rect.anchor_min = rect.anchor_max = rect.pivot = anchor;
    rect.position = position;
    rect.size = size;
    return o;
  }
  wb::Button& button(wb::Object& parent, const char* name, wb::Vec2 at, const char* op,
                     std::int32_t arg = 0) {
    wb::Object& o = place(parent, name, {0, 0}, at, {200, 120});
    o.add<wb::Image>();
    auto& b = o.add<wb::Button>();
    b.on_click.entries.push_back(target(op, arg));
    return b;
  }
  wb::Vec2 centre_of(const wb::Component& c) { return wb::screen_rect_of(c.object()).center(); }

  wb::TypeRegistry types_;
  wb::World world_;
  wb::AdView ads_;
  // These three point at components of the canvas tree. The constructor sets them once, and this
  // class does not own them.
  Recorder* recorder_ = nullptr;
  wb::TouchJoystick* stick_ = nullptr;
  wb::Button* attack_ = nullptr;
};

TEST_F(ControlsTest, OneFingerSteersWhileAnotherPressesAButton) {
  wb::ScreenControls controls(world_, types_, &ads_);
  wb::Vec2 stick = centre_of(*stick_);
  // The finger lands 50 straight above the centre, so only the vertical axis may move. The screen
  // size is given with the press; later moves and releases carry just a point and the pointer's
  // id.
  controls.pointer_down(stick + wb::Vec2(0, -50), 1, kWidth, kHeight);
  EXPECT_GT(stick_->axis("Vertical"), 0.4f) << "up the screen is forward";
  EXPECT_EQ(stick_->axis("Horizontal"), 0.0f);

  // Press and release on the same button with id 2 make one click, and must not disturb what id 1
  // holds.
  controls.pointer_down(centre_of(*attack_), 2, kWidth, kHeight);
  controls.pointer_up(centre_of(*attack_), 2);
  EXPECT_EQ(recorder_->calls, std::vector<std::string>{"attack"});
  EXPECT_GT(stick_->axis("Vertical"), 0.4f) << "the steering finger still holds the stick";

  // The axes follow the finger's present offset from the centre, not the sum of its moves: (300,
  // 0) is all sideways, so the vertical pull from the first touch is gone.
  controls.pointer_move(stick + wb::Vec2(300, 0), 1);
  EXPECT_FLOAT_EQ(stick_->axis("Horizontal"), 1.0f) << "dragged past the edge: full right";
  EXPECT_NEAR(stick_->axis("Vertical"), 0.0f, 1e-6f);
  controls.pointer_up(stick + wb::Vec2(300, 0), 1);
  EXPECT_EQ(stick_->stick(), wb::Vec2(0.0f)) << "let go: the stick springs back";
}

TEST_F(ControlsTest, KeysStandForTheScenesControls) {
  wb::ScreenControls controls(world_, types_, &ads_);
  EXPECT_TRUE(controls.attack());
  EXPECT_FALSE(controls.fire()) << "no fire control in this scene";
  // In this scene back() presses Pause, which logs "panel 3".
  controls.back();
  controls.set_run(true);
  // The repeated true adds no call, because only a change of state reaches the run button. A key
  // held down can therefore be passed on again and again.
  controls.set_run(true);
  controls.set_run(false);
  EXPECT_EQ(recorder_->calls,
            (std::vector<std::string>{"attack", "panel 3", "run down", "run up"}));

  // The controls were built while the button was still active, so attack() has to look at its
  // state at the time of the press.
  attack_->object().set_active(false);
  EXPECT_FALSE(controls.attack()) << "a hidden attack button cannot be pressed";
}

TEST_F(ControlsTest, KeyboardSteeringHoldsTheAxesOnlyWhenItChanges) {
  wb::ScreenControls controls(world_, types_, &ads_);
  controls.apply_axes(-1.0f, 2.0f);
  EXPECT_FLOAT_EQ(stick_->axis("Horizontal"), -1.0f);
  EXPECT_FLOAT_EQ(stick_->axis("Vertical"), 1.0f) << "clamped";
  // This is a change, so it is written to the stick, and zero becomes the value the next call is
  // compared with.
  controls.apply_axes(0.0f, 0.0f);
  // The console's `axis` command holds a value while no key changes.
  stick_->hold_axis("Vertical", 0.5f);
  // The same values as last time, so nothing is written. If they were, the held 0.5 would drop to
  // 0.
  controls.apply_axes(0.0f, 0.0f);
  EXPECT_FLOAT_EQ(stick_->axis("Vertical"), 0.5f);
}

TEST_F(ControlsTest, AFullScreenAdTakesEveryPointer) {
  wb::ScreenControls controls(world_, types_, &ads_);
  std::vector<wb::AdOutcome> outcomes;
  // The ad goes up after the controls were built, so they must ask the ad view at each press. The
  // callback refers to the local list, so the ad has to end within this test.
  ads_.show_full_screen({"AdMob", "Test interstitial", "", false},
                        [&](wb::AdOutcome o) { outcomes.push_back(o); });
  // The same press and release that logged "attack" in the first test.
  controls.pointer_down(centre_of(*attack_), 1, kWidth, kHeight);
  controls.pointer_up(centre_of(*attack_), 1);
  EXPECT_TRUE(recorder_->calls.empty()) << "the button under the ad gets nothing";
  // With the ad up, back() closes it, once, and does not go on to Pause; otherwise "panel 3" would
  // be logged.
  controls.back();
  EXPECT_EQ(outcomes, std::vector<wb::AdOutcome>{wb::AdOutcome::closed});
  EXPECT_TRUE(recorder_->calls.empty()) << "back left the ad and pressed nothing else";
}

}  // namespace
