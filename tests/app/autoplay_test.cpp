// The autoplayer over the real game, and its input tapes: a recorded run of level 1 played
// back ends in the same state, a changed input does not, and tapes that are not of this
// format are refused with the line that is wrong.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/autoplay/autoplayer.hpp"
#include "app/autoplay/human.hpp"
#include "app/autoplay/input_port.hpp"
#include "app/autoplay/input_tape.hpp"
#include "app/autoplay/screen_reader.hpp"
#include "app/autoplay/steering.hpp"
#include "app/driver/run.hpp"
#include "engine/platform/ad_surface.hpp"
#include "engine/platform/preferences.hpp"
#include "tests/app/real_game.hpp"

namespace app {
namespace {

using test::FreshGame;
using test::source_dir;
using test::TempDir;

constexpr double kDt = 1.0 / 60.0;

// Plays a tape into a fresh game, as --replay does; the digest at its end.
std::uint64_t replay(const InputTape& tape) {
  FreshGame game(tape.seed);
  EXPECT_TRUE(game.opened());
  InputPort input(game.world());
  std::size_t next = 0;
  for (std::int64_t frame = 0; frame < tape.frames; ++frame) {
    for (; next < tape.events.size() && tape.events[next].frame == frame; ++next) {
      input.apply(tape.events[next]);
    }
    game.world().frame(tape.dt);
    input.frame_done();
  }
  return game.digest();
}

class RecordedLevelOne : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (source_dir().empty()) {
      return;
    }
    FreshGame game;
    ASSERT_TRUE(game.opened());
    InputPort input(game.world());
    tape_ = new InputTape();
    input.record_into(tape_);
    Autoplayer player(game.world(), input, 1);
    for (int frame = 0; frame < 60 * 300 && !player.done(); ++frame) {
      player.step();
      game.world().frame(kDt);
      input.frame_done();
    }
    tape_->frames = input.frame();
    ASSERT_TRUE(player.done());
    ASSERT_EQ(player.failure(), "");
    ASSERT_EQ(player.results().size(), 1u);
    EXPECT_TRUE(player.results()[0].cleared);
    EXPECT_EQ(game.world().system<wb::Preferences>()->get_int("unlocklevel"), 2);
    digest_ = game.digest();
  }
  static void TearDownTestSuite() {
    delete tape_;
    tape_ = nullptr;
  }
  static InputTape* tape_;
  static std::uint64_t digest_;
};

InputTape* RecordedLevelOne::tape_ = nullptr;
std::uint64_t RecordedLevelOne::digest_ = 0;

TEST_F(RecordedLevelOne, ItsReplayThroughTheTextEndsInTheSameState) {
  SKIP_WITHOUT_SOURCE();
  ASSERT_NE(tape_, nullptr);
  // Taps, axes and bites all went down on the tape.
  bool tapped = false, steered = false;
  for (const InputEvent& e : tape_->events) {
    tapped |= e.kind == InputEvent::Kind::pointer_down;
    steered |= e.kind == InputEvent::Kind::axis;
  }
  EXPECT_TRUE(tapped && steered);
  std::string error;
  std::optional<InputTape> read = read_tape(write_tape(*tape_), "level1.tape", error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(write_tape(*read), write_tape(*tape_));
  EXPECT_EQ(replay(*read), digest_);
}

TEST_F(RecordedLevelOne, AChangedInputChangesTheDigest) {
  SKIP_WITHOUT_SOURCE();
  ASSERT_NE(tape_, nullptr);
  InputTape changed = *tape_;
  // The first forward walk held at half the stick instead: the player ends elsewhere.
  bool found = false;
  for (InputEvent& e : changed.events) {
    if (e.kind == InputEvent::Kind::axis && e.name == "Vertical" && e.x > 0.5f) {
      e.x = 0.5f;
      found = true;
      break;
    }
  }
  ASSERT_TRUE(found);
  EXPECT_NE(replay(changed), digest_);
}

// The autoplayer as the window runs it, through the same loop, without a display: the
// full-screen ads wait for the player, so it leaves each with the back action; the tape it
// records says so, and replayed headless it ends in the same state.
TEST(AutoplayInTheWindow, LeavesTheAdsThatWaitForItAndItsTapeReplaysHeadlessAlike) {
  SKIP_WITHOUT_SOURCE();
  test::TempDir window_data, replay_data, tapes;
  Options o = test::real_game_options(window_data.path());
  o.headless = false;
  o.autoplay = true;
  o.autoplay_levels = 2;
  o.record = tapes.path() / "window.tape";
  std::string reason;
  std::unique_ptr<app::Run> window = app::Run::open(o, Face::window, reason);
  ASSERT_TRUE(window) << reason;
  ASSERT_TRUE(window->world().system<wb::AdSurface>()->waits_for_player());
  ASSERT_EQ(run_to_end(window->driver()), 0);
  const std::uint64_t played = world_digest(window->world());

  std::optional<InputTape> tape = load_tape(o.record, reason);
  ASSERT_TRUE(tape) << reason;
  EXPECT_TRUE(tape->ads_wait_for_player);
  EXPECT_TRUE(std::any_of(tape->events.begin(), tape->events.end(), [](const InputEvent& e) {
    return e.kind == InputEvent::Kind::action && e.name == "back";
  })) << "the clear of level 1 shows an interstitial, left with back";

  Options r = test::real_game_options(replay_data.path());
  r.replay = o.record;
  std::unique_ptr<app::Run> replayed = app::Run::open(r, Face::headless, reason);
  ASSERT_TRUE(replayed) << reason;
  EXPECT_TRUE(replayed->world().system<wb::AdSurface>()->waits_for_player());
  ASSERT_EQ(run_to_end(replayed->driver()), 0);
  EXPECT_EQ(world_digest(replayed->world()), played);
}

TEST(InputTape, TextThatIsNotATapeOfThisVersionIsRefusedWithItsLine) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "t:1: expected 'wildbite-input 1', found the end of the file"},
      {"frames 10\n",
       "t:1: expected 'wildbite-input 1' (an input tape written by --record), "
       "found 'frames 10'"},
      {"wildbite-input 2\nend 0\n",
       "t:1: an input tape of version 2, this program plays version 1 only; record the run "
       "again"},
      {"wildbite-input 1\nseed 1\n5 axis Vertical 1\n",
       "t:4: expected 'end FRAMES' (the tape was "
       "cut short), found the end of the file"},
      {"wildbite-input 1\n5 axis Vertical 1\n3 axis Vertical 0\nend 9\n",
       "t:3: expected a setting, 'end FRAMES' or 'FRAME EVENT ...' in frame order, frames at "
       "most 10000000, found '3 axis Vertical 0'"},
      {"wildbite-input 1\n2 action attack twice\nend 9\n",
       "t:2: expected an event: axis NAME VALUE, down|move|up X Y POINTER, action NAME "
       "down|up|press, key NAME down|up, pad NAME down|up or stick NAME VALUE (values finite), "
       "found '2 action attack twice'"},
      // Numbers within the runner's own ranges: --dt, frames, finite values.
      {"wildbite-input 1\ndt 0\nend 1\n",
       "t:2: expected 'dt SECONDS' from 0.0001 to 0.333333, found 'dt 0'"},
      {"wildbite-input 1\ndt 1e-300\nend 1\n",
       "t:2: expected 'dt SECONDS' from 0.0001 to 0.333333, found 'dt 1e-300'"},
      {"wildbite-input 1\ndt nan\nend 1\n",
       "t:2: expected 'dt SECONDS' from 0.0001 to 0.333333, found 'dt nan'"},
      {"wildbite-input 1\nend 9223372036854775807\n",
       "t:2: expected 'end FRAMES' past the last event's frame, at most 10000000, found 'end "
       "9223372036854775807'"},
      {"wildbite-input 1\n10000001 up 1 2 0\nend 10000001\n",
       "t:2: expected a setting, 'end FRAMES' or 'FRAME EVENT ...' in frame order, frames at "
       "most 10000000, found '10000001 up 1 2 0'"},
      {"wildbite-input 1\n1 axis Vertical nan\nend 3\n",
       "t:2: expected an event: axis NAME VALUE, down|move|up X Y POINTER, action NAME "
       "down|up|press, key NAME down|up, pad NAME down|up or stick NAME VALUE (values finite), "
       "found '1 axis Vertical nan'"},
      {"wildbite-input 1\n1 move inf 2 0\nend 3\n",
       "t:2: expected an event: axis NAME VALUE, down|move|up X Y POINTER, action NAME "
       "down|up|press, key NAME down|up, pad NAME down|up or stick NAME VALUE (values finite), "
       "found '1 move inf 2 0'"},
      {"wildbite-input 1\n7 up 1 2 0\nend 5\n",
       "t:3: expected 'end FRAMES' past the last event's frame, at most 10000000, found 'end 5'"},
      {"wildbite-input 1\nend 5\nseed 2\n", "t:3: expected nothing after 'end', found 'seed 2'"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(read_tape(c.text, "t", error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(InputTape, IsReadWithinBoundsWhateverItHolds) {
  std::string error;
  // An endless line (a tape of zero bytes): refused at its line, never buffered whole.
  EXPECT_FALSE(read_tape(std::string(3 * wb::kMaxLineLength, '\0'), "t", error));
  EXPECT_EQ(error, "t:1: line is longer than 65536 bytes");
  // One event past the most a tape holds.
  std::string many = "wildbite-input 1\n";
  for (std::size_t i = 0; i <= kMaxTapeEvents; ++i) {
    many += "1 action attack press\n";
  }
  many += "end 2\n";
  EXPECT_FALSE(read_tape(many, "t", error));
  EXPECT_EQ(error, "t:" + std::to_string(kMaxTapeEvents + 2) + ": expected at most " +
                       std::to_string(kMaxTapeEvents) + " events, found '1 action attack press'");
  // Neither a folder nor a device is read as a tape.
  EXPECT_FALSE(load_tape("/dev/zero", error));
  EXPECT_EQ(error, "cannot read the input tape /dev/zero: it is a device, not a file");
  TempDir dir;
  EXPECT_FALSE(load_tape(dir.path(), error));
  EXPECT_EQ(error, "cannot read the input tape " + dir.path().string() + ": it is a folder");
}

// The window reports each of a gamepad's six axes every frame. Written down each time, a
// recorded window run with a gamepad plugged in passed the tape's bound of events within
// the hour, and its replay was refused; only the changes are written.
TEST(InputTape, AGamepadAtRestAddsNothingAfterItsFirstReport) {
  wb::World world;
  InputTape tape;
  InputPort port(world);
  port.record_into(&tape);
  for (int frame = 0; frame < 600; ++frame) {
    for (std::size_t a = 0; a < static_cast<std::size_t>(wb::PadAxis::count); ++a) {
      const auto axis = static_cast<wb::PadAxis>(a);
      port.pad_axis(axis, axis == wb::PadAxis::left_x && frame >= 300 ? 0.5f : 0.0f);
    }
    port.frame_done();
  }
  ASSERT_EQ(tape.events.size(), 7u) << "each axis once, then the one change";
  EXPECT_EQ(tape.events.back().frame, 300);
  EXPECT_EQ(tape.events.back().name, "left_x");
  EXPECT_FLOAT_EQ(tape.events.back().x, 0.5f);
}

TEST(InputTape, EveryKindOfEventComesBackAsWritten) {
  const std::string text =
      "wildbite-input 1\nseed 9\ndt 0.02\nscreen 800 600\nplatform ios\nscene Level3\n"
      "ads player\n0 axis Horizontal -0.3\n0 down 10.5 20.25 7\n1 move 11 21 7\n2 up 11 21 7\n"
      "2 action attack press\n3 key Space down\n3 pad a up\n4 stick left_x 0.75\nend 10\n";
  std::string error;
  std::optional<InputTape> tape = read_tape(text, "t", error);
  ASSERT_TRUE(tape) << error;
  EXPECT_EQ(tape->seed, 9u);
  EXPECT_TRUE(tape->ads_wait_for_player);
  EXPECT_EQ(tape->events.size(), 8u);
  EXPECT_EQ(write_tape(*tape), text);
}

TEST(Steering, TurnsTowardTheTargetAndBitesOnlyFacingItWithinReach) {
  Pose facing_z;  // at the origin, facing +z
  const struct {
    float x, z;
    bool animal;
    float bearing, horizontal, vertical;
    bool bite;
  } cases[] = {
      {0.0f, 10.0f, false, 0.0f, 0.0f, 1.0f, false},      // straight ahead: walk
      {10.0f, 0.0f, false, 90.0f, 1.0f, 0.3f, false},     // to the right: turn right, slow
      {-10.0f, 0.0f, false, -90.0f, -1.0f, 0.3f, false},  // to the left
      {0.0f, 2.5f, true, 0.0f, 0.0f, 0.0f, true},         // an animal within reach: stand, bite
      {0.0f, 1.0f, true, 0.0f, 0.0f, -0.4f, true},        // too close: step back, still bite
      {1.0f, 2.0f, true, 26.57f, 1.0f, 0.0f, false},      // within reach but off to the side
      {0.0f, 5.0f, true, 0.0f, 0.0f, 1.0f, false},        // out of reach: walk up
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(bearing(facing_z, c.x, c.z), c.bearing, 0.01f) << c.x << " " << c.z;
    const StickHold hold = steer(facing_z, c.x, c.z, c.animal);
    EXPECT_FLOAT_EQ(hold.horizontal, c.horizontal) << c.x << " " << c.z;
    EXPECT_FLOAT_EQ(hold.vertical, c.vertical) << c.x << " " << c.z;
    EXPECT_EQ(hold.bite, c.bite) << c.x << " " << c.z;
  }
  // Facing back the other way, a target behind the start lies a little to the right: the
  // bearing wraps round instead of reading the long way (-344 degrees).
  Pose facing_back;
  facing_back.yaw_degrees = 170.0f;
  EXPECT_NEAR(bearing(facing_back, -1.0f, -10.0f), 15.71f, 0.05f);
}

TEST(Steering, PointsTheStickWhereTheTargetLiesOnTheScreen) {
  Pose facing_z;  // at the origin, facing +z
  const struct {
    const char* what;
    float camera_yaw;
    float x, z;
    bool animal;
    float horizontal, vertical;
    bool bite;
  } cases[] = {
      {"ahead: up the stick", 0.0f, 0.0f, 10.0f, false, 0.0f, 1.0f, false},
      {"to the right", 0.0f, 10.0f, 0.0f, false, 1.0f, 0.0f, false},
      {"behind: down, towards the camera", 0.0f, 0.0f, -10.0f, false, 0.0f, -1.0f, false},
      {"the camera turned right: ahead is left", 90.0f, 0.0f, 10.0f, false, -1.0f, 0.0f, false},
      {"an animal in reach, faced: let go and bite", 0.0f, 0.0f, 2.5f, true, 0.0f, 0.0f, true},
      {"an animal in reach off to the side: a nudge to it", 0.0f, 2.0f, 0.0f, true, 0.3f, 0.0f,
       false},
      {"an animal out of reach: walk up", 0.0f, 0.0f, 5.0f, true, 0.0f, 1.0f, false},
  };
  for (const auto& c : cases) {
    const StickHold hold = steer_direct(facing_z, c.camera_yaw, c.x, c.z, c.animal);
    EXPECT_FLOAT_EQ(hold.horizontal, c.horizontal) << c.what;
    EXPECT_FLOAT_EQ(hold.vertical, c.vertical) << c.what;
    EXPECT_EQ(hold.bite, c.bite) << c.what;
  }
  // Up close, a body half a metre wide is faced well beyond seven degrees.
  Reach eye;
  eye.body_width = 0.5f;
  EXPECT_FALSE(steer_direct(facing_z, 0.0f, 0.2f, 1.0f, true).bite);
  EXPECT_TRUE(steer_direct(facing_z, 0.0f, 0.2f, 1.0f, true, eye).bite);
}

// A human run of the level the game starts in: the level it played, and the digest at its end.
struct HumanRun {
  int level = 0;
  std::uint64_t digest = 0;
};
HumanRun human_run(std::uint64_t seed, const std::string& scene, int level) {
  FreshGame game(seed, scene);
  EXPECT_TRUE(game.opened());
  InputPort input(game.world());
  Autoplayer player(game.world(), input, level, seed);
  for (int frame = 0; frame < 60 * 300 && !player.done(); ++frame) {
    player.step();
    game.world().frame(kDt);
    input.frame_done();
  }
  HumanRun run;
  EXPECT_TRUE(player.done());
  if (!player.results().empty()) {
    run.level = player.results().back().level;
  }
  run.digest = game.digest();
  return run;
}

TEST(HumanAutoplayer, PlaysTheLevelItStartsInAndOneSeedGivesOneRun) {
  SKIP_WITHOUT_SOURCE();
  const HumanRun first = human_run(3, "Level3", 3);
  EXPECT_EQ(first.level, 3) << "a run started in level 3 begins with it";
  EXPECT_EQ(human_run(3, "Level3", 3).digest, first.digest) << "the same seed, the same run";
  EXPECT_NE(human_run(4, "Level3", 3).digest, first.digest)
      << "its aim and thumb are drawn from the seed";
}

TEST(HumanHandicap, ActsOnWhatTheScreenShowedAQuarterOfASecondAgo) {
  HumanHandicap human(1);
  double acted_on = -1.0;
  for (int frame = 0; frame <= 60; ++frame) {
    Sight sight;
    sight.time = frame / 60.0;
    acted_on = human.react(sight).time;
    if (frame < 15) {
      EXPECT_EQ(acted_on, 0.0) << "nothing older yet: the first look, frame " << frame;
    } else {
      EXPECT_NEAR(frame / 60.0 - acted_on, HumanHandicap::kReaction, 1e-6) << frame;
    }
  }
}

TEST(HumanHandicap, KnowsOnlyTheAnimalsTheScreenOrTheMapShows) {
  HumanHandicap human(1);
  Sight sight;
  sight.time = 10.0;
  sight.animals = {{"/Seen", true, {1, 0, 1}, 1.0f, true, false},
                   {"/OnTheMap", true, {2, 0, 2}, 1.0f, false, true},
                   {"/Behind", true, {3, 0, 3}, 1.0f, false, false}};
  human.remember(sight);
  EXPECT_TRUE(human.last_seen("/Seen", 11.0));
  EXPECT_TRUE(human.last_seen("/OnTheMap", 11.0));
  EXPECT_FALSE(human.last_seen("/Behind", 11.0));
  EXPECT_FALSE(human.last_seen("/Seen", 10.0 + HumanHandicap::kMemory + 0.1)) << "forgotten";
}

TEST(ScreenReader, SeesWhatIsInFrontOfTheCameraOnly) {
  SKIP_WITHOUT_SOURCE();
  FreshGame game(1, "Level2");
  ASSERT_TRUE(game.opened());
  game.frames(2);
  ScreenReader reader(game.world());
  const std::optional<Pose> pose = reader.player();
  ASSERT_TRUE(pose);
  const wb::Vec3 ahead(pose->position.x + 4.0f * std::sin(glm::radians(pose->yaw_degrees)), 0.5f,
                       pose->position.z + 4.0f * std::cos(glm::radians(pose->yaw_degrees)));
  const wb::Vec3 behind(2.0f * pose->position.x - ahead.x, 0.5f, 2.0f * pose->position.z - ahead.z);
  EXPECT_TRUE(reader.on_screen(ahead));
  EXPECT_FALSE(reader.on_screen(behind + (behind - pose->position) * 3.0f)) << "behind the camera";
  EXPECT_FALSE(reader.on_screen(ahead + wb::Vec3(0.0f, 80.0f, 0.0f))) << "high above the screen";
}

}  // namespace
}  // namespace app
