/*
 * Runs short command scripts against a small hand-built world and checks the lines they print, the
 * code they return and the state they leave in the C++ objects. Scripts go through run(), and out
 * then holds the printed lines of that latest run, so a second run in a test is matched on its
 * own. In these tests a script that stops on an error returns 2 and otherwise 0. The components at
 * the top supply the fields and operations the scripts name. Two fixtures build the scenes: one is
 * a general hierarchy, the other a laid-out screen for taps.
 */
#include "app/commands.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "engine/core/describe.hpp"
#include "engine/core/event_list.hpp"
#include "engine/platform/platform_services.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/sdk/admob/network.hpp"
#include "engine/sdk/vexa/network.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/elements.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/ui_system.hpp"
#include "tests/app/scripted_world.hpp"

namespace app {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Two asset kinds, for fields that take one and refuse the other.
struct TestMaterial : wb::Asset {
  // The refusal message quotes this word, as in "expected reference to material asset, found
  // clips/move".
  static constexpr std::string_view kAssetKind = "material";
};
// No field takes a clip: it only stands for an asset of the wrong kind.
struct TestClip : wb::Asset {};

// A level controller in the shape of the game's, with a field of every kind.
class Play : public wb::Component {
  WB_TYPE(Play)
 public:
  enum class Mode { calm, angry };
  wb::ComponentRef<wb::Image> health;
  std::vector<wb::ObjectRef> pusefailclear;
  // 2.5 has an exact binary form, so the printed text has no rounding digits to allow for.
  float totaltime = 2.5f;
  std::int32_t numberpausefailclear = 0;
  std::string title = "Level 2";
  wb::Vec3 spawn{1.0f, 2.5f, -3.0f};
  Mode mode = Mode::calm;
  // Left unset on purpose: reading it prints "none", and a path that goes on through it is an
  // error.
  wb::ObjectRef nothing;
  std::vector<std::int32_t> counts{1, 2, 3};
  bool Test = true;
  std::shared_ptr<const TestMaterial> skin;
  // Not registered as a field, so scripts cannot read or set it; the tests read it directly to
  // count how often reset ran.
  int resets = 0;

  // Keeps its argument, so a test can tell which call arrived: the button in the scene passes 7,
  // the call command passes 3.
  void onclickbutton(std::int32_t n) { numberpausefailclear = n; }
  void reset() { ++resets; }
};
const wb::TypeInfo& Play::static_type() {
  // Scripts use the name given here, "gameplay", and not the C++ name Play. The static is built on
  // the first call and shared by later ones. The enum names follow the order of the enumerators,
  // so calm stands for 0 and angry for 1.
  static const wb::TypeInfo info = wb::describe<Play>("gameplay")
                                       .field("health", &Play::health)
                                       .field("pusefailclear", &Play::pusefailclear)
                                       .field("totaltime", &Play::totaltime)
                                       .field("numberpausefailclear", &Play::numberpausefailclear)
                                       .field("title", &Play::title)
                                       .field("spawn", &Play::spawn)
                                       .enum_field("mode", &Play::mode, {"calm", "angry"})
                                       .field("nothing", &Play::nothing)
                                       .field("counts", &Play::counts)
                                       .field("Test", &Play::Test)
                                       .field("skin", &Play::skin)
                                       .op("onclickbutton", &Play::onclickbutton)
                                       .op("reset", &Play::reset)
                                       .build();
  return info;
}

class Menu : public wb::Component {
  WB_TYPE(Menu)
 public:
  // The fixture points this at the same image as Play::health, so a write through one reference
  // shows through the other.
  wb::ComponentRef<wb::Image> bar;
};
const wb::TypeInfo& Menu::static_type() {
  static const wb::TypeInfo info =
      wb::describe<Menu>("menuhandler").field("bar", &Menu::bar).build();
  return info;
}

// A type nothing in the scene has.
class Spare : public wb::Component {
  WB_TYPE(Spare)
};
const wb::TypeInfo& Spare::static_type() {
  // Registered but never added to an object, which separates two errors: "no active Spare" for a
  // known type without an instance, and "unknown type nobody" for a name that was never
  // registered.
  static const wb::TypeInfo info = wb::describe<Spare>("Spare").build();
  return info;
}

// Builds a Canvas that carries both controllers, with a health image, three panels and three
// buttons below it, and a separate tagged Player. Targets such as /Canvas and type:gameplay
// therefore reach the same component by different routes.
class Interpreter : public test::ScriptedWorld {
 protected:
  // The script name appears at the start of each error, as in "test.script:7". One frame lasts
  // 0.02 seconds, which the time checks rely on: 5 frames make 0.1.
  Interpreter() : ScriptedWorld("test.script", 0.02) {
    for (const wb::TypeInfo* t :
         {&wb::Image::static_type(), &wb::Text::static_type(), &wb::Button::static_type(),
          &Play::static_type(), &Menu::static_type(), &Spare::static_type()}) {
      types.add(*t);
    }
    wb::Object& canvas = world.create_object("Canvas");
    play = &canvas.add<Play>();
    menu = &canvas.add<Menu>();
    wb::Object& health = world.create_object("Health", &canvas);
    image = &health.add<wb::Image>();
    image->set_fill(0.85f);
    play->health = wb::ComponentRef<wb::Image>(image);
    menu->bar = wb::ComponentRef<wb::Image>(image);
    // The order here fixes the list positions the scripts use: [0] is Start, [1] is Fail and [2]
    // is Clear, so [3] is the first position outside the list.
    for (const char* name : {"Start", "Fail", "Clear"}) {
      wb::Object& panel = world.create_object(name, &canvas);
      play->pusefailclear.push_back(panel.ref());
    }
    // One inactive panel among active ones lets a test see that an index reached the right entry:
    // [1].active is false while [2].active is true.
    world.find_path("/Canvas/Fail")->set_active(false);

    // This object's name matches the C++ class Play but has nothing to do with it; scripts reach
    // it as /Canvas/Play.
    wb::Object& button = world.create_object("Play", &canvas);
    auto& b = button.add<wb::Button>();
    // An entry holds the target component, the operation and the argument to pass. It prints as
    // "/Canvas#gameplay.onclickbutton 7", and a click leaves 7 in numberpausefailclear.
    b.on_click.entries.push_back({wb::ComponentRef<wb::Component>(play),
                                  Play::static_type().find_operation("onclickbutton"), 7});
    button.add<wb::Text>().set_text("Play now");
    // Locked is shown but not interactable, while Hidden is interactable but inactive, so each is
    // refused for a single reason of its own.
    world.create_object("Locked", &canvas).add<wb::Button>().set_interactable(false);
    wb::Object& hidden = world.create_object("Hidden", &canvas);
    hidden.add<wb::Button>();
    hidden.set_active(false);
    // Comes after the whole canvas tree is built, with its references filled in and its panels
    // switched on or off. Player is a root of its own and is awakened separately below.
    world.awaken(canvas);

    wb::Object& player = world.create_object("Player");
    player.set_tag("Player");
    player.transform().set_position({0, 0, 0});
    world.awaken(player);
  }

  // Shortcuts to components that live on objects of the world, for checking state without going
  // through the interpreter.
  Play* play = nullptr;
  Menu* menu = nullptr;
  wb::Image* image = nullptr;
};

// Reads one field of each kind through the get command. The answer repeats the target and the
// field as typed, then gives the value.
TEST_F(Interpreter, GetPrintsEveryKindOfValuePlainly) {
  struct Case {
    const char* command;
    const char* printed;
  };
  // Vectors print as numbers separated by spaces, lists in brackets, and a component reference as
  // the path of its object without the component's type. A null printed text marks a command that
  // must fail.
  const Case cases[] = {
      {"get type:gameplay gameplay.totaltime", "type:gameplay gameplay.totaltime = 2.5"},
      {"get /Canvas gameplay.numberpausefailclear", "/Canvas gameplay.numberpausefailclear = 0"},
      {"get /Canvas gameplay.title", "/Canvas gameplay.title = Level 2"},
      {"get /Canvas gameplay.spawn", "/Canvas gameplay.spawn = 1 2.5 -3"},
      {"get /Canvas gameplay.mode", "/Canvas gameplay.mode = calm"},
      {"get /Canvas gameplay.Test", "/Canvas gameplay.Test = true"},
      {"get /Canvas gameplay.nothing", "/Canvas gameplay.nothing = none"},
      {"get /Canvas gameplay.health", "/Canvas gameplay.health = /Canvas/Health"},
      {"get /Canvas gameplay.counts", "/Canvas gameplay.counts = [1, 2, 3]"},
      {"get /Canvas gameplay.pusefailclear",
       "/Canvas gameplay.pusefailclear = [/Canvas/Start, /Canvas/Fail, /Canvas/Clear]"},
      {"get /Canvas/Play Button.on_click",
       "/Canvas/Play Button.on_click = [/Canvas#gameplay.onclickbutton 7]"},
      {"get /Canvas gameplay.enabled", "/Canvas gameplay.enabled = true"},
      {"get tag:Player gameplay.enabled", nullptr},  // the player has no gameplay
  };
  for (const Case& c : cases) {
    int code = run(c.command);
    if (c.printed) {
      EXPECT_EQ(code, 0) << c.command;
      EXPECT_THAT(out, ElementsAre(c.printed)) << c.command;
    } else {
      // Only the code is checked here; the wording of errors has its own test below.
      EXPECT_EQ(code, 2) << c.command;
    }
  }
}

TEST_F(Interpreter, FollowsReferencesThroughFieldsListsAndEngineMembers) {
  // Six lines succeed before the seventh fails, so the code is 2 although six answers were
  // printed. In that last line Image names a component to look for on the same object as gameplay,
  // and the canvas has none.
  EXPECT_EQ(run("get type:gameplay gameplay.health.fill\n"
                "get type:gameplay gameplay.pusefailclear[1].active\n"
                "get type:gameplay gameplay.pusefailclear[2].active\n"
                "get type:gameplay gameplay.pusefailclear[2].name\n"
                "get type:gameplay gameplay.health.position\n"
                "get type:gameplay gameplay.counts[2]\n"
                "get /Canvas gameplay.Image.fill\n"),
            2)
      << "the last line names an Image the canvas does not have";
  // Answers printed before the error stay in the output, and the error follows them with its own
  // line number, 7.
  EXPECT_THAT(out, ElementsAre("type:gameplay gameplay.health.fill = 0.85",
                               "type:gameplay gameplay.pusefailclear[1].active = false",
                               "type:gameplay gameplay.pusefailclear[2].active = true",
                               "type:gameplay gameplay.pusefailclear[2].name = Clear",
                               "type:gameplay gameplay.health.position = 0 0 0",
                               "type:gameplay gameplay.counts[2] = 3",
                               "error: test.script:7: /Canvas has no Image"));
}

TEST_F(Interpreter, SetWritesThroughReferencesAndPrintsWhatWasKept) {
  // Set answers with the value the field holds after the write, not the text it was given: 1.5
  // comes back as 1 because the image limits its fill. Words after the field are joined with a
  // space, so "Level 3" and done become one title. A component reference accepts a path with the
  // type after a hash, and none clears it.
  EXPECT_EQ(run("set type:menuhandler menuhandler.bar.fill 1.5\n"
                "set type:gameplay gameplay.pusefailclear[2].active false\n"
                "active /Canvas/Clear\n"
                "set /Canvas gameplay.counts[0] 40\n"
                "set /Canvas gameplay.mode angry\n"
                "set /Canvas gameplay.title \"Level 3\" done\n"
                "set /Canvas gameplay.spawn 0 1 2\n"
                "set /Canvas gameplay.nothing tag:Player\n"
                "set /Canvas gameplay.health none\n"
                "set /Canvas menuhandler.bar /Canvas/Health#Image\n"
                "set /Canvas gameplay.enabled false\n"),
            0);
  EXPECT_THAT(
      out, ElementsAre("type:menuhandler menuhandler.bar.fill = 1",
                       "type:gameplay gameplay.pusefailclear[2].active = false",
                       "active /Canvas/Clear = false", "/Canvas gameplay.counts[0] = 40",
                       "/Canvas gameplay.mode = angry", "/Canvas gameplay.title = Level 3 done",
                       "/Canvas gameplay.spawn = 0 1 2", "/Canvas gameplay.nothing = /Player",
                       "/Canvas gameplay.health = none", "/Canvas menuhandler.bar = /Canvas/Health",
                       "/Canvas gameplay.enabled = false"));
  // These checks look at the components themselves, so an echo that was printed without a write
  // behind it would fail here.
  EXPECT_EQ(image->fill(), 1.0f);
  EXPECT_EQ(play->counts, (std::vector<std::int32_t>{40, 2, 3}));
  EXPECT_EQ(play->mode, Play::Mode::angry);
  EXPECT_FALSE(play->health);
  EXPECT_FALSE(play->enabled());
}

TEST_F(Interpreter, SetsAssetFieldsOnlyToAssetsOfTheirKind) {
  // Sets the path while the pointer still has its concrete type, then returns it as the common
  // AssetPtr, so that materials and clips fit in one map.
  auto make = [](auto asset, const char* path) {
    asset->set_path(path);
    return wb::AssetPtr(asset);
  };
  // std::less<> lets find take the string_view from the lookup directly, without building a
  // std::string first.
  const std::map<std::string, wb::AssetPtr, std::less<>> assets = {
      {"materials/skin_1", make(std::make_shared<TestMaterial>(), "materials/skin_1")},
      {"materials/skin_2", make(std::make_shared<TestMaterial>(), "materials/skin_2")},
      {"clips/move", make(std::make_shared<TestClip>(), "clips/move")},
  };
  // Captures the map by reference, so the map has to outlive each run that looks up an asset. A
  // null result is how the interpreter learns that a path names nothing, and it becomes the "no
  // asset" error.
  commands.set_asset_lookup([&](std::string_view path) -> wb::AssetPtr {
    auto it = assets.find(path);
    return it == assets.end() ? nullptr : it->second;
  });
  EXPECT_EQ(run("get /Canvas gameplay.skin\n"
                "set /Canvas gameplay.skin materials/skin_2\n"
                "set /Canvas gameplay.skin clips/move\n"),
            2);
  EXPECT_THAT(
      out, ElementsAre("/Canvas gameplay.skin = none", "/Canvas gameplay.skin = materials/skin_2",
                       "error: test.script:3: gameplay.skin: expected reference to material "
                       "asset, found clips/move"));
  // An assertion rather than an expectation, because the next line dereferences the pointer.
  ASSERT_TRUE(play->skin);
  EXPECT_EQ(play->skin->path(), "materials/skin_2") << "the refused asset left the old one";
  EXPECT_EQ(run("set /Canvas gameplay.skin materials/skin_9"), 2);
  EXPECT_THAT(out, ElementsAre("error: test.script:1: gameplay.skin: no asset materials/skin_9 in "
                               "the content folder"));
  // The map has no asset called none, so a lookup would have failed; the word itself clears the
  // field.
  EXPECT_EQ(run("set /Canvas gameplay.skin none"), 0);
  EXPECT_FALSE(play->skin);
}

// Pairs each faulty script with its exact message, from unknown commands and targets to bad paths,
// values, arguments and ranges.
TEST_F(Interpreter, PrintsItsFirstErrorWithFileAndLineAndStops) {
  struct Case {
    const char* script;
    const char* error;
  };
  const Case cases[] = {
      {"jump /Canvas", "error: test.script:1: unknown command 'jump'"},
      {"# comment\n\nget /Nowhere gameplay.title", "error: test.script:3: no object at /Nowhere"},
      {"get tag:Boss gameplay.title", "error: test.script:1: no active object with tag Boss"},
      {"get type:nobody nobody.x", "error: test.script:1: unknown type nobody"},
      {"get type:Spare Spare.x", "error: test.script:1: no active Spare"},
      {"get /Canvas gameplay.helth", "error: test.script:1: gameplay has no field 'helth'"},
      {"get /Canvas gameplay.health.fil",
       "error: test.script:1: gameplay.health is a Image, which has no field 'fil'"},
      {"get /Canvas gameplay.pusefailclear[3].active",
       "error: test.script:1: gameplay.pusefailclear has 3 entries; [3] is outside it"},
      {"get /Canvas gameplay.nothing.active", "error: test.script:1: gameplay.nothing is none"},
      {"get /Canvas gameplay.pusefailclear.active",
       "error: test.script:1: gameplay.pusefailclear is a list; name a position, as in "
       "gameplay.pusefailclear[0]"},
      {"get /Canvas gameplay.totaltime.x",
       "error: test.script:1: gameplay.totaltime is real and has no member 'x'"},
      {"set /Canvas gameplay.totaltime fast",
       "error: test.script:1: gameplay.totaltime: expected a number, found 'fast'"},
      {"set /Canvas gameplay.mode furious",
       "error: test.script:1: gameplay.mode: expected one of calm, angry, found 'furious'"},
      {"set /Canvas gameplay.counts 1",
       "error: test.script:1: gameplay.counts: a whole list cannot "
       "be set; set one entry, as in FIELD[0]"},
      {"call /Canvas gameplay.explode",
       "error: test.script:1: gameplay has no operation 'explode'"},
      {"call /Canvas gameplay.onclickbutton",
       "error: test.script:1: gameplay.onclickbutton takes an integer argument"},
      {"call /Canvas gameplay.reset 3", "error: test.script:1: gameplay.reset takes no argument"},
      {"frames -1", "error: test.script:1: expected a frame count from 0 to 10000000, found '-1'"},
      {"frames 10000001",
       "error: test.script:1: expected a frame count from 0 to 10000000, found '10000001'"},
      {"wait 1e30",
       "error: test.script:1: expected a number of seconds from 0 to 86400, found "
       "'1e30'"},
      {"wait nan",
       "error: test.script:1: expected a number of seconds from 0 to 86400, found "
       "'nan'"},
      {"set /Canvas gameplay.totaltime 1e300",
       "error: test.script:1: gameplay.totaltime: expected a number, found '1e300'"},
      {"time 1e39", "error: test.script:1: expected a time scale of 0 or more, found '1e39'"},
      {"get /Canvas", "error: test.script:1: expected get TARGET TYPE.FIELD"},
      {"get Canvas gameplay.title",
       "error: test.script:1: expected a target (/Object/Path, tag:Tag or type:TypeName), found "
       "'Canvas'"},
      {"text \"unclosed", "error: test.script:1: quoted word is not closed"},
      {"load Nowhere", "error: test.script:1: no scene Nowhere in the build list"},
  };
  for (const Case& c : cases) {
    // The added scene command would print "scene = none" if the script went on, and the single
    // expected line would then no longer match. In the unclosed quote case it also shows that a
    // quoted word ends with its line.
    EXPECT_EQ(run(std::string(c.script) + "\nscene\n"), 2) << c.script;
    EXPECT_THAT(out, ElementsAre(c.error)) << c.script;  // nothing after the error ran
  }
}

TEST_F(Interpreter, CallsOperationsWithTheirArgument) {
  // Successful calls print nothing, so the one expected answer comes from get. The effect of reset
  // is checked on the counter, which has no script name.
  EXPECT_EQ(run("call type:gameplay gameplay.onclickbutton 3\n"
                "get type:gameplay gameplay.numberpausefailclear\n"
                "call /Canvas gameplay.reset\n"),
            0);
  EXPECT_THAT(out, ElementsAre("type:gameplay gameplay.numberpausefailclear = 3"));
  EXPECT_EQ(play->resets, 1);
}

TEST_F(Interpreter, ClicksOnlyShownInteractableButtons) {
  // A click that cannot land is reported with its reason but is no error, so the script goes on
  // and returns 0. The click on Play lands and prints nothing; its trace is the 7 that the
  // button's entry passes to onclickbutton.
  EXPECT_EQ(run("click /Canvas/Play\n"
                "click /Canvas/Locked\n"
                "click /Canvas/Hidden\n"
                "get /Canvas gameplay.numberpausefailclear\n"
                "text /Canvas/Play\n"
                "fill /Canvas/Health\n"
                "active /Canvas/Hidden\n"),
            0);
  EXPECT_THAT(
      out, ElementsAre("click /Canvas/Locked = ignored (not interactable)",
                       "click /Canvas/Hidden = ignored (hidden)",
                       "/Canvas gameplay.numberpausefailclear = 7", "text /Canvas/Play = Play now",
                       "fill /Canvas/Health = 0.85", "active /Canvas/Hidden = false"));
  // The button is still shown and interactable, so switching off the component itself gives a
  // third reason.
  EXPECT_EQ(run("set /Canvas/Play Button.enabled false\nclick /Canvas/Play\n"), 0);
  EXPECT_THAT(out, ElementsAre("/Canvas/Play Button.enabled = false",
                               "click /Canvas/Play = ignored (switched off)"));
  // Clicking an object that has no button at all is an error, unlike clicking a button that
  // refuses.
  EXPECT_EQ(run("click /Canvas/Health"), 2);
  EXPECT_THAT(out, ElementsAre("error: test.script:1: /Canvas/Health has no Button"));
}

// A screen of 800 × 400 with one button in its middle, for the commands that press where
// a finger would.
class Taps : public test::ScriptedWorld {
 protected:
  // The canvas reference size equals the screen size, so the layout scale is 1. The 200 by 100
  // button sits in the middle: its left edge is at 400 - 100 = 300 and its top at 200 - 50 = 150.
  Taps() : ScriptedWorld("taps.script", 0.02) {
    for (const wb::TypeInfo* t : {&wb::Canvas::static_type(), &wb::UiRect::static_type(),
                                  &wb::Button::static_type(), &Play::static_type()}) {
      types.add(*t);
    }
    ui = &world.add_system(std::make_unique<wb::UiSystem>(world));
    ui->set_screen_size(800, 400);
    wb::Object& canvas = world.create_object("Canvas");
    auto& c = canvas.add<wb::Canvas>();
    c.reference_width = 800;
    c.reference_height = 400;
    play = &canvas.add<Play>();
    wb::Object& go = world.create_object("Go", &canvas);
    go.add<wb::UiRect>().size = {200, 100};
    // The entry needs an argument value, but reset takes none, so the 0 goes unused.
    go.add<wb::Button>().on_click.entries.push_back(
        {wb::ComponentRef<wb::Component>(play), Play::static_type().find_operation("reset"), 0});
    world.awaken(canvas);
  }

  wb::UiSystem* ui = nullptr;
  Play* play = nullptr;
};

TEST_F(Taps, ReadsWhereAControlIsAndTapsItThere) {
  // The first tap hits the centre and the last the corner at 300 150, which counts as inside. The
  // tap at 10 10 touches nothing, which is no error either, so two presses are expected.
  EXPECT_EQ(run("get /Canvas/Go UiRect.screen_rect\n"
                "tap 400 200\n"
                "tap 10 10\n"
                "tap 300 150\n"),
            0);
  EXPECT_THAT(out, ElementsAre("/Canvas/Go UiRect.screen_rect = 300 150 200 100"))
      << "a tap prints nothing";
  EXPECT_EQ(play->resets, 2) << "the centre and the very corner press it, beside it nothing";

  ui->set_screen_size(1600, 800);  // the window grew: the layout scales with it
  // The screen is now twice the reference size, so each number of the rectangle doubles to 600 300
  // 400 200. The tap at 1000 500 is the opposite corner, 600 + 400 and 300 + 200, and that edge
  // counts as inside too.
  EXPECT_EQ(run("get /Canvas/Go UiRect.screen_rect\ntap 1000 500\n"), 0);
  EXPECT_THAT(out, ElementsAre("/Canvas/Go UiRect.screen_rect = 600 300 400 200"));
  EXPECT_EQ(play->resets, 3);

  world.find_path("/Canvas/Go")->set_active(false);
  // This is the centre of the doubled rectangle, so only the hidden state can keep the tap from
  // pressing.
  EXPECT_EQ(run("tap 800 400"), 0);
  EXPECT_EQ(play->resets, 3) << "a hidden button takes no tap";
}

TEST_F(Taps, RefusesPointsOffTheScreenAndWritesToTheRectangle) {
  // The message quotes both coordinates as typed, even when one of them is fine. The last case is
  // of another kind: screen_rect is computed by the layout, so it can be read but not set.
  const std::pair<const char*, const char*> cases[] = {
      {"tap 801 10",
       "error: taps.script:1: expected a point on the 800x400 screen, found "
       "'801' '10'"},
      {"tap 10 -1",
       "error: taps.script:1: expected a point on the 800x400 screen, found "
       "'10' '-1'"},
      {"tap 10 nan",
       "error: taps.script:1: expected a point on the 800x400 screen, found "
       "'10' 'nan'"},
      {"tap 10", "error: taps.script:1: expected tap X Y (screen pixels)"},
      {"set /Canvas/Go UiRect.screen_rect 0 0 1 1",
       "error: taps.script:1: UiRect.screen_rect cannot be written"},
  };
  for (const auto& [script, error] : cases) {
    EXPECT_EQ(run(script), 2) << script;
    EXPECT_THAT(out, ElementsAre(error)) << script;
  }
  // None of the refused commands may have pressed the button on its way to the error.
  EXPECT_EQ(play->resets, 0);
}

TEST_F(Interpreter, FramesAndWaitsAdvanceScaledTime) {
  // Time prints the scale and then the scaled game time. Five frames give 5 × 0.02 = 0.1, and
  // waiting 0.5 adds 25 frames for 0.6. At scale 0 the wait of 1 second still ends, because waits
  // count unscaled time, but the clock stays at 0.6. At scale 0.5 ten frames add 10 × 0.01, giving
  // 0.7.
  EXPECT_EQ(run("time\n"
                "frames 5\n"
                "time\n"
                "wait 0.5\n"
                "time\n"
                "time 0\n"
                "wait 1\n"
                "time 0.5\n"
                "frames 10\n"
                "time\n"),
            0);
  EXPECT_THAT(out, ElementsAre("time = 1 0", "time = 1 0.1", "time = 1 0.6", "time = 0 0.6",
                               "time = 0.5 0.6", "time = 0.5 0.7"));
  // The terms are frames 5, wait 0.5, wait 1 and frames 10, together 90. The 50 frames at scale 0
  // are counted although they added no game time.
  EXPECT_EQ(world.time().frame_count(), 5u + 25u + 50u + 10u);
}

TEST_F(Interpreter, MovesAndTurnsObjects) {
  // The player stands at 1 0 1 and looks at 1 0 5, so the direction is straight along +z.
  EXPECT_EQ(run("move tag:Player 1 0 1\n"
                "face tag:Player 1 0 5\n"
                "get /Canvas gameplay.nothing\n"),
            0);
  wb::Object* player = world.find_with_tag("Player");
  EXPECT_NEAR(player->transform().position().x, 1.0f, 1e-6);
  EXPECT_NEAR(player->transform().forward().z, 1.0f, 1e-5);
  // From 1 0 1 the point 2 0 1 lies along +x, so the player must turn a quarter and not keep its
  // old heading.
  EXPECT_EQ(run("face tag:Player 2 0 1"), 0);
  EXPECT_NEAR(player->transform().forward().x, 1.0f, 1e-5);
}

TEST_F(Interpreter, TreeShowsTheHierarchyWithTagsStatesAndComponents) {
  // Children appear below their parent, two spaces further in and in the order they were created.
  // Inactive objects are listed and marked instead of left out.
  EXPECT_EQ(run("tree /Canvas"), 0);
  EXPECT_THAT(out, ElementsAre("Canvas : gameplay, menuhandler", "  Health : Image", "  Start",
                               "  Fail (inactive)", "  Clear", "  Play : Button, Text",
                               "  Locked : Button", "  Hidden (inactive) : Button"));
  // Without a path the listing covers the roots of the world. Player was created after Canvas and
  // so comes last; its tag stands in brackets, and no colon follows because it has no components.
  EXPECT_EQ(run("tree"), 0);
  EXPECT_EQ(out.back(), "Player [Player]");
}

TEST_F(Interpreter, LogPrintsTheLinesSinceTheLastLog) {
  wb::log_info("plussssss");
  // The first log takes the waiting line and the second finds nothing new, so the message appears
  // once. It was written before the run started, so capture does not depend on a running script.
  EXPECT_EQ(run("log\nlog"), 0);
  EXPECT_THAT(out, ElementsAre("log info = plussssss"));
  wb::log_warning("minus");
  EXPECT_EQ(run("log"), 0);
  EXPECT_THAT(out, ElementsAre("log warning = minus"));
}

TEST_F(Interpreter, LogKeepsOnlyTheNewestLinesAndSaysHowManyWent) {
  const std::size_t extra = 5;
  for (std::size_t i = 0; i < CommandInterpreter::kLogLines + extra; ++i) {
    wb::log_debug("line {}", i);
  }
  EXPECT_EQ(run("log"), 0);
  // One entry more than the limit, because the notice about dropped lines comes first. This has to
  // hold before out[1] is read.
  ASSERT_EQ(out.size(), CommandInterpreter::kLogLines + 1);
  EXPECT_EQ(out.front(), "log = 5 earlier lines dropped");
  EXPECT_EQ(out[1], "log debug = line 5");
  EXPECT_EQ(out.back(), "log debug = line " + std::to_string(CommandInterpreter::kLogLines + 4));
}

TEST_F(Interpreter, LoadsScenesByNumberOrNameAtTheNextFrame) {
  // The build numbers 0 and 3 leave a gap, so loading 3 shows that the number is looked up and not
  // used as a position in the list.
  world.build_list().add({0, "Menu", [](wb::World& w) {
                            w.create_object("MenuRoot");
                            return true;
                          }});
  world.build_list().add({3, "Level3", [](wb::World& w) {
                            w.create_object("LevelRoot");
                            return true;
                          }});
  EXPECT_EQ(run("scene\nload 3\nscene\nframes 1\nscene\nactive /LevelRoot\nload Menu\nframes 1\n"
                "scene\nactive /Canvas"),
            2);
  EXPECT_THAT(out, ElementsAre("scene = none", "scene = none", "scene = 3 Level3",
                               "active /LevelRoot = true", "scene = 0 Menu",
                               "error: test.script:10: no object at /Canvas"));
}

TEST_F(Interpreter, ReadsAndWritesPreferencesAndSimulatesTheDevice) {
  world.add_system(wb::Preferences::open_in_memory());
  world.add_system(std::make_unique<wb::PlatformServices>());
  world.add_system(std::make_unique<wb::admob::Network>(world));
  world.add_system(std::make_unique<wb::vexa::Network>(world));
  // Stored as a real, while coins is stored as an integer, so the pref command has to print both
  // kinds. A key that was never stored reads as 0.
  world.system<wb::Preferences>()->set_real("MinimapCameraHeight", 2.5f);
  EXPECT_EQ(run("pref coins\npref coins 50\npref coins\npref MinimapCameraHeight\nnet off\n"
                "net carrier\nmemory 512\nmemory\nads vexa viewer skip\nads all fail load,show\n"
                "ads admob latency 0\nads shown\nads admob fill 2\n"),
            2);
  EXPECT_THAT(out,
              ElementsAre("pref coins = 0", "pref coins = 50", "pref coins = 50",
                          "pref MinimapCameraHeight = 2.5", "net = not_reachable",
                          "net = carrier_data", "memory = 512", "memory = 512",
                          "ads vexa = fill 1 latency 0.5 fail none viewer skip",
                          "ads admob = fill 1 latency 0.5 fail load,show viewer watch",
                          "ads vexa = fill 1 latency 0.5 fail load,show viewer skip",
                          "ads admob = fill 1 latency 0 fail load,show viewer watch",
                          "ads admob shown = none", "ads vexa shown = none",
                          "error: test.script:13: expected a fill rate from 0 to 1, found '2'"));
  EXPECT_EQ(world.system<wb::Preferences>()->get_int("coins"), 50);
}

TEST_F(Interpreter, PrefStoresThirtyTwoBitIntegersOnly) {
  world.add_system(wb::Preferences::open_in_memory());
  // 500.0 and 1e3 are whole in value but not written as integers. 2147483648 and -2147483649 each
  // lie one step outside the 32-bit range.
  for (const char* value : {"500.0", "2147483648", "99999999999999", "-2147483649", "1e3"}) {
    EXPECT_EQ(run(std::string("pref coins ") + value + "\n"), 2) << value;
    EXPECT_THAT(out, ElementsAre("error: test.script:1: expected a 32-bit integer "
                                 "(-2147483648 to 2147483647), found '" +
                                 std::string(value) + "'"));
  }
  // A refused value must not leave a key behind, not even one holding 0.
  EXPECT_FALSE(world.system<wb::Preferences>()->has_key("coins"));
  // The two outermost values themselves are accepted.
  EXPECT_EQ(run("pref coins 2147483647\npref coins -2147483648\n"), 0);
  EXPECT_THAT(out, ElementsAre("pref coins = 2147483647", "pref coins = -2147483648"));
}

TEST_F(Interpreter, PrefNeverAnswersAWriteThatDidNotReachTheFile) {
#if defined(__EMSCRIPTEN__)
  GTEST_SKIP() << "the folder lock that keeps a second copy out is the desktop's; a WebAssembly "
                  "file system has none";
#endif
  std::string folder = (std::filesystem::temp_directory_path() / "wb_pref_XXXXXX").string();
  // mkdtemp replaces the six X characters in place, so it needs the string's own writable buffer,
  // and folder then holds the real name.
  ASSERT_NE(::mkdtemp(folder.data()), nullptr);
  {
    // The first copy holds the folder; the runner's store is a second copy and saves nothing.
    auto first = wb::Preferences::open(folder);
    // Must succeed first: the 70 it stores is what the second copy reads back below.
    ASSERT_TRUE(first->set_int("coins", 70));
    world.add_system(wb::Preferences::open(folder));
    // The second copy can read but not save. Its write has to end in an error instead of the
    // answer "pref coins = 500", and the third line no longer runs, which leaves two lines of
    // output.
    EXPECT_EQ(run("pref coins\npref coins 500\npref coins\n"), 2);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0], "pref coins = 70");
    EXPECT_THAT(out[1], StartsWith("error: test.script:2: the preference store could not save "
                                   "coins = 500 (another copy of the game is running)"));
  }
  // Runs after the inner scope has closed the first store, which held the folder.
  std::filesystem::remove_all(folder);
}

TEST_F(Interpreter, StopsTheScriptWhenTheGameQuits) {
  auto& services = world.add_system(std::make_unique<wb::PlatformServices>());
  // With the platform services present but no quit yet, the script runs to its end; this makes the
  // empty output below meaningful.
  EXPECT_EQ(run("scene\nframes 3\nscene\n"), 0);
  EXPECT_THAT(out, ElementsAre("scene = none", "scene = none"));
  services.quit();
  // Quitting is a normal end and not an error, so the code stays 0.
  EXPECT_EQ(run("scene\nscene\n"), 0);
  EXPECT_THAT(out, IsEmpty()) << "a game that has quit runs no more lines";
}

TEST_F(Interpreter, PrintedAnswersCannotForgeALine) {
  // Printed raw, the second half of this text would look like an error line of the interpreter.
  world.find_path("/Canvas/Play")->get<wb::Text>()->set_text("x\nerror: test.script:7: forged");
  EXPECT_EQ(run("text /Canvas/Play\nget /Canvas/Play Text.text\n"), 0);
  // The line break comes out as a backslash followed by the letter n, so each answer stays one
  // line, through the text command as well as through get.
  EXPECT_THAT(out, ElementsAre("text /Canvas/Play = x\\nerror: test.script:7: forged",
                               "/Canvas/Play Text.text = x\\nerror: test.script:7: forged"));
}

TEST_F(Interpreter, ALineBeyondTheLimitStopsTheScript) {
  // One byte over the limit. The length is reported rather than an unknown command, and the scene
  // command after it does not run.
  EXPECT_EQ(run("scene\n" + std::string(kMaxLineLength + 1, 'x') + "\nscene\n"), 2);
  EXPECT_THAT(out,
              ElementsAre("scene = none", "error: test.script:2: line is longer than 65536 bytes"));
}

TEST_F(Interpreter, BlankAndCommentLinesDoNothing) {
  // The commented frames 100 would show up in the frame count if it ran. The last line has a
  // command before its comment, and 0 is the lowest count allowed.
  EXPECT_EQ(run("\n   \n# frames 100\nframes 0 # nothing\n"), 0);
  EXPECT_THAT(out, IsEmpty());
  EXPECT_EQ(world.time().frame_count(), 0u);
}

}  // namespace
}  // namespace app
