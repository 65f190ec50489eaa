#include "app/driver/run.hpp"

#include <cstdlib>
#include <system_error>

#include "engine/platform/ad_surface.hpp"

namespace app {

FreshDataDir::FreshDataDir(Options& options) {
  if (!options.data_dir.empty()) {
    return;
  }
  std::error_code ec;
  std::string pattern = (std::filesystem::temp_directory_path(ec) / "wildbite-run-XXXXXX").string();
  if (ec) {
    pattern = "/tmp/wildbite-run-XXXXXX";
  }
  if (char* made = mkdtemp(pattern.data())) {
    made_ = made;
    options.data_dir = made_;
  }
}

FreshDataDir::~FreshDataDir() {
  if (!made_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(made_, ec);
  }
}

namespace {

InputTape tape_header(const Options& options) {
  InputTape tape;
  tape.seed = options.seed;
  tape.dt = options.dt;
  tape.screen_width = options.screen_width;
  tape.screen_height = options.screen_height;
  tape.platform = options.platform;
  tape.scene = options.scene;
  return tape;
}

}  // namespace

Run::~Run() = default;

std::unique_ptr<Run> Run::open(const Options& options, Face face, std::string& reason) {
  std::unique_ptr<Run> run(new Run());
  run->options_ = options;
  if (!run->start(face, reason)) {
    return nullptr;
  }
  return run;
}

bool Run::start(Face face, std::string& reason) {
  Options& o = options_;
  if (!o.replay.empty()) {
    replay_ = load_tape(o.replay, reason);
    if (!replay_) {
      return false;
    }
    o.seed = replay_->seed;
    o.dt = replay_->dt;
    o.screen_width = replay_->screen_width;
    o.screen_height = replay_->screen_height;
    o.platform = replay_->platform;
    o.scene = replay_->scene;
  }
  if (!o.script.empty()) {
    script_in_ = open_script(o.script, reason);
    if (!script_in_) {
      return false;
    }
  }
  // The autoplayer and a replay start from a fresh save unless given a data folder.
  if (o.autoplay || replay_) {
    fresh_.emplace(o);
  }
  if (!session_.open(o, reason)) {
    return false;
  }

  // Only a player's window runs on real time: every other run must give the same game for
  // the same inputs.
  const bool fixed = face == Face::headless || automated() || o.autoplay || replay_ ||
                     !o.record.empty() || script_in_;
  driver_ = std::make_unique<Driver>(world(),
                                     fixed ? FrameClock::fixed(o.dt) : FrameClock::real_time(o.dt));
  Driver& driver = *driver_;

  if (script_in_) {
    script_commands_ = session_.commands(script_name(o.script), o);
    script_commands_->set_output(print_to_stdout);
    // A window plays on after its script, unless the script's last picture is the point.
    const auto at_end = face == Face::headless || !o.screenshot.empty()
                            ? ScriptSource::AtEnd::end_run
                            : ScriptSource::AtEnd::go_on;
    lead_ = std::make_unique<ScriptSource>(*script_commands_, *script_in_, at_end);
  } else if (o.autoplay) {
    lead_ = std::make_unique<AutoplaySource>(
        driver, o.autoplay_levels, o.human ? std::optional<std::uint64_t>(o.seed) : std::nullopt);
  } else if (replay_) {
    lead_ = std::make_unique<ReplaySource>(*replay_, o.replay.string());
  } else if (o.monkey_seconds) {
    lead_ = std::make_unique<MonkeySource>(world(), o.seed, *o.monkey_seconds);
  }
  if (face == Face::headless) {
    // Before the lead: a scene that failed to build ends the run before the next command.
    scene_failure_ = std::make_unique<SceneFailureSource>();
    driver.add_source(*scene_failure_, Driver::Place::first);
  }
  if (lead_) {
    driver.add_source(*lead_);
  }

  if (face == Face::headless && !script_in_ && o.frames) {
    driver.set_frame_limit(*o.frames);
  } else if (face == Face::window && !script_in_ && automated()) {
    // A window may cut an autoplay or a replay short with --frames (to look at its start);
    // a screenshot alone is of the second frame.
    driver.set_frame_limit(o.frames ? std::max<std::int64_t>(*o.frames, 1) : 2);
  }
  // The player leaves the window's full-screen ads, and the world stands still behind
  // them; the runner's simulated viewer leaves each at once. A replay does as its run did.
  const bool player_leaves_ads = replay_ ? replay_->ads_wait_for_player : face == Face::window;
  if (auto* ads = world().system<wb::AdSurface>()) {
    ads->set_waits_for_player(player_leaves_ads);
  }
  if (!o.record.empty()) {
    InputTape header = replay_ ? *replay_ : tape_header(o);
    header.ads_wait_for_player = player_leaves_ads;
    driver.record_into(o.record, header);
  }
  if (o.autoplay || replay_ || !o.record.empty()) {
    driver.report_digest();
  }
  return true;
}

}  // namespace app
