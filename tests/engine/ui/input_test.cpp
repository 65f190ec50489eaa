/*
 * Drives the UI system with points and presses over a small menu and checks which element takes
 * them and what is raised in return. Points enter through hit_test(), top_element() or a
 * pointer_down() and pointer_up() pair; results show in the counter, the button's tint and the
 * captured log. Buttons made by the shared helper all raise count_click on one counter, so a total
 * covers every button in the test. Screen and canvas are both 1920 × 1080, so layout numbers can
 * be read as screen pixels.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/audio.hpp"
#include "engine/log/log.hpp"
#include "ui_world.hpp"

namespace wb::test {
namespace {

// Canvas
//   Play     button 100..300 × 100..200, with a picture child and a label child
//   Overlay  full-screen image, hidden
//   Over     button 250..450 × 150..250, a later sibling overlapping Play's corner
struct Menu : UiWorld {
  Button* play = nullptr;
  Button* over = nullptr;
  Object* picture = nullptr;
  Object* overlay = nullptr;

  // Creation order is stacking order among siblings: the overlay covers Play once shown but lies
  // under Over. Picture sits 10 pixels inside Play, so it takes up 110..160 × 110..160 on the
  // screen.
  Menu() {
    play = &button("Play", *canvas_object, 100, 100, 200, 100);
    picture = &place("Picture", play->object(), 10, 10, 50, 50);
    picture->add<Image>();
    place("Label", play->object(), 60, 10, 100, 50).add<Text>().set_text("Play");
    overlay = &place("Overlay", *canvas_object, 0, 0, 1920, 1080);
    overlay->add<Image>();
    overlay->set_active(false);
    over = &button("Over", *canvas_object, 250, 150, 200, 100);
  }
};

TEST(HitTest, TheTopmostShownElementUnderThePointTakesIt) {
  Menu m;
  EXPECT_EQ(m.ui->hit_test(Vec2(150, 180)), &m.play->object());
  // Play reaches to 300 × 200 and Over starts at 250 × 150, so (280, 180) lies in both.
  EXPECT_EQ(m.ui->hit_test(Vec2(280, 180)), &m.over->object());  // overlap: the later sibling
  EXPECT_EQ(m.ui->hit_test(Vec2(120, 120)), &m.play->object());  // the picture routes to Play
  // top_element() names the very element under the point, while hit_test() answers with the button
  // that element belongs to.
  EXPECT_EQ(m.ui->top_element(Vec2(120, 120)), m.picture);
  EXPECT_EQ(m.ui->hit_test(Vec2(800, 800)), nullptr);
}

TEST(HitTest, HiddenElementsNeitherTakeNorBlockInput) {
  Menu m;
  m.over->object().set_active(false);
  EXPECT_EQ(m.ui->hit_test(Vec2(280, 180)), &m.play->object());
  m.overlay->set_active(true);  // a shown full-screen panel blocks what lies under it
  // The overlay takes the point but belongs to no button, so the answer is null rather than the
  // Play button beneath.
  EXPECT_EQ(m.ui->hit_test(Vec2(150, 180)), nullptr);
  EXPECT_EQ(m.ui->top_element(Vec2(150, 180)), m.overlay);
  // With this off the image is still shown but lets the point through to what lies below.
  m.overlay->get<Image>()->catch_pointer = false;
  EXPECT_EQ(m.ui->hit_test(Vec2(150, 180)), &m.play->object());
  // Play's own active flag is untouched; hiding an ancestor is enough to take it out of hit
  // testing.
  m.canvas_object->set_active(false);
  EXPECT_EQ(m.ui->hit_test(Vec2(150, 180)), nullptr);
}

TEST(HitTest, ACanvasWithAHigherSortOrderLiesOnTop) {
  Menu m;
  Object& top = m.world.create_object("Popup");
  top.add<Canvas>().sort_order = 1;
  Button& ok = m.button("Ok", top, 0, 0, 400, 400);
  m.world.awaken(top);
  EXPECT_EQ(m.ui->hit_test(Vec2(150, 180)), &ok.object());
  EXPECT_EQ(m.ui->draw_list().back(), &ok.object());
  // The new order counts at the next query, with no frame run in between. At -1 the popup goes
  // below the main canvas, whose order was left at its default.
  top.get<Canvas>()->sort_order = -1;
  EXPECT_EQ(m.ui->hit_test(Vec2(150, 180)), &m.play->object());
  EXPECT_EQ(m.ui->draw_list().front(), &top);
}

TEST(HitTest, ACanvasPlacedInTheWorldLiesUnderTheScreensAndTakesNoPointer) {
  Menu m;
  // A health bar floating over a creature, made after the screen's canvas and with a higher
  // sort order: still drawn first, and its layout's place on the screen is not its own.
  Object& creature = m.world.create_object("Creature");
  // This canvas has a parent, unlike the root canvases used elsewhere here, and that is what sets
  // it apart from a screen canvas.
  Object& bar = m.world.create_object("Bar", &creature);
  bar.add<Canvas>().sort_order = 5;
  // Its layout rectangle fills the whole screen, so every point tried below would land on it if
  // world canvases took the pointer.
  Button& on_bar = m.button("Press", bar, 0, 0, 1920, 1080);
  m.world.awaken(creature);
  EXPECT_EQ(m.ui->draw_list().front(), &bar);
  EXPECT_EQ(m.ui->draw_list().back(), &m.over->object());
  EXPECT_EQ(m.ui->hit_test(Vec2(150, 180)), &m.play->object());
  EXPECT_EQ(m.ui->hit_test(Vec2(800, 800)), nullptr);
  EXPECT_EQ(m.ui->top_element(Vec2(800, 800)), nullptr);
  m.ui->pointer_down(Vec2(800, 800));
  m.ui->pointer_up(Vec2(800, 800));
  EXPECT_FALSE(on_bar.pressed());
  // Press is wired to the same counter as Play and Over, so zero means that none of them was
  // clicked.
  EXPECT_EQ(m.counter->clicks, 0);
}

struct ClickCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture; each gets the fresh Menu
  // it changes.
  void (*prepare)(Menu&);
  bool clicks;
};

class ButtonClick : public ::testing::TestWithParam<ClickCase> {};

TEST_P(ButtonClick, ClickRaisesOnClickOnlyWhenShownAndInteractable) {
  Menu m;
  GetParam().prepare(m);
  // The return value and the counter are checked separately: click() must report truthfully and
  // raise the event exactly once, or not at all.
  EXPECT_EQ(m.play->click(), GetParam().clicks);
  EXPECT_EQ(m.counter->clicks, GetParam().clicks ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    States, ButtonClick,
    ::testing::Values(
        ClickCase{"Shown", [](Menu&) {}, true},
        ClickCase{"Hidden", [](Menu& m) { m.play->object().set_active(false); }, false},
        ClickCase{"ParentHidden", [](Menu& m) { m.canvas_object->set_active(false); }, false},
        ClickCase{"NotInteractable", [](Menu& m) { m.play->set_interactable(false); }, false},
        ClickCase{"SwitchedOff", [](Menu& m) { m.play->set_enabled(false); }, false},
        ClickCase{"InteractableAgain",
                  [](Menu& m) {
                    // Off and on again, to show that a lock leaves nothing behind that would stop
                    // later clicks.
                    m.play->set_interactable(false);
                    m.play->set_interactable(true);
                  },
                  true}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(ButtonTint, TheColourTintFollowsTheButtonsState) {
  Menu m;
  Button& b = *m.play;
  b.normal_tint = Color{1, 1, 1, 1};
  b.pressed_tint = Color{0.5f, 0.5f, 0.5f, 1};
  b.disabled_tint = Color{0.2f, 0.2f, 0.2f, 0.5f};
  EXPECT_EQ(b.current_tint(), b.normal_tint);
  // This point lies on Picture, inside Play, so the press reaches the button through its child.
  m.ui->pointer_down(Vec2(150, 150));
  EXPECT_EQ(b.current_tint(), b.pressed_tint);
  m.ui->pointer_up(Vec2(150, 150));
  EXPECT_EQ(b.current_tint(), b.normal_tint);
  b.set_interactable(false);
  EXPECT_EQ(b.current_tint(), b.disabled_tint);
  m.ui->pointer_down(Vec2(150, 150));  // a disabled button is not held
  EXPECT_EQ(b.current_tint(), b.disabled_tint);
  m.ui->pointer_up(Vec2(150, 150));
  // Without a transition the tint is plain white even though the button is still disabled.
  b.set_transition(Transition::none);
  EXPECT_EQ(b.current_tint(), kWhite);
  // Only the first press and release clicked; the pair made while disabled added nothing.
  EXPECT_EQ(m.counter->clicks, 1);
}

TEST(PointerRouting, PressAndReleaseOverAButtonClicksIt) {
  Menu m;
  m.ui->pointer_down(Vec2(150, 150));
  EXPECT_EQ(m.counter->clicks, 0);
  EXPECT_TRUE(m.play->pressed());
  // The release point differs from the press point but is still over Play; the same button
  // matters, not the same spot.
  m.ui->pointer_up(Vec2(160, 150));
  EXPECT_EQ(m.counter->clicks, 1);
  // Released elsewhere: no click.
  m.ui->pointer_down(Vec2(150, 150));
  m.ui->pointer_up(Vec2(900, 900));
  EXPECT_EQ(m.counter->clicks, 1);
  EXPECT_FALSE(m.play->pressed());
  // Pressed elsewhere, released over the button: no click either.
  m.ui->pointer_down(Vec2(900, 900));
  m.ui->pointer_up(Vec2(150, 150));
  EXPECT_EQ(m.counter->clicks, 1);
}

TEST(ButtonSound, EveryClickIsHeardAndARefusedPressSaysSo) {
  Menu m;
  m.world.add_system(std::make_unique<Audio>());
  // count_down is borrowed to count refusals, so `downs` means refused presses in this test.
  m.play->on_refused.entries.push_back(call(*m.counter, "count_down"));
  // Sounds are checked through the lines they log, so the capture is in place before the first
  // press.
  LogCapture log;

  m.ui->pointer_down(Vec2(150, 150));
  m.ui->pointer_up(Vec2(150, 150));
  m.over->sound = "coin";
  EXPECT_TRUE(m.over->click());
  m.over->sound = "";
  EXPECT_TRUE(m.over->click());
  EXPECT_EQ(log.count("sound: button"), 1);
  EXPECT_EQ(log.count("sound: coin"), 1);
  EXPECT_EQ(m.counter->downs, 0);

  // A locked button cannot be held, but a press and release over it is refused out loud.
  m.play->set_interactable(false);
  m.ui->pointer_down(Vec2(150, 150));
  m.ui->pointer_up(Vec2(150, 150));
  EXPECT_EQ(log.count("sound: denied"), 1);
  EXPECT_EQ(m.counter->downs, 1);
  // The three are the pointer click on Play and the two direct clicks on Over.
  EXPECT_EQ(m.counter->clicks, 3) << "the refused press clicks nothing";
  // Hidden, it neither clicks nor refuses.
  m.play->object().set_active(false);
  // Play is still not interactable here, so being hidden takes precedence over being refused: no
  // event and no sound.
  EXPECT_FALSE(m.play->click());
  EXPECT_EQ(m.counter->downs, 1);
  EXPECT_EQ(log.count("sound: denied"), 1);
}

TEST(PointerRouting, PointerEventsHearDownAndUpOfEachTouch) {
  Menu m;
  Object& run = m.place("Run", *m.canvas_object, 1000, 500, 200, 200);
  PointerEvents& events = run.add<PointerEvents>();
  events.on_down.entries.push_back(call(*m.counter, "count_down"));
  events.on_up.entries.push_back(call(*m.counter, "count_up"));

  // The last argument tells the touches apart. Each release is matched to its own press by that
  // number, so finger 2 can click Play while finger 1 keeps holding Run.
  m.ui->pointer_down(Vec2(1100, 600), 1);  // held with one finger...
  m.ui->pointer_down(Vec2(150, 150), 2);   // ...while another taps Play
  m.ui->pointer_up(Vec2(150, 150), 2);
  EXPECT_EQ(m.counter->downs, 1);
  EXPECT_EQ(m.counter->ups, 0);
  EXPECT_EQ(m.counter->clicks, 1);
  // Run ends at 1200 × 700, so this release is well outside it. Unlike a button's click, the up
  // event goes to whatever took the press.
  m.ui->pointer_up(Vec2(1500, 900), 1);  // let go anywhere: still the up of the press
  EXPECT_EQ(m.counter->ups, 1);

  run.set_active(false);
  // A hidden object refuses the press and raises no down event, so the count stays at one.
  EXPECT_FALSE(events.press());
  EXPECT_EQ(m.counter->downs, 1);
}

}  // namespace
}  // namespace wb::test
