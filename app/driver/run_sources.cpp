/*
 * Input sources that lead a run by autoplayer, recorded tape or random presses. The driver calls
 * feed() before each frame and finish() once at the end; feed() returning false ends the run, and
 * finish() turns a failure into exit code 1.
 */
#include "app/driver/run_sources.hpp"

#include <algorithm>
#include <cstdio>

#include "app/commands.hpp"
#include "engine/platform/platform_services.hpp"

namespace app {

AutoplaySource::AutoplaySource(Driver& driver, int last_level, std::optional<std::uint64_t> human)
    : player_(driver.world(), driver.input(), last_level, human) {
  player_.set_output(print_to_stdout);
}

bool AutoplaySource::feed(Driver& driver) {
  (void)driver;
  if (player_.done()) {
    return false;
  }
  player_.step();
  return true;
}

int AutoplaySource::finish(Driver& driver, int code) {
  (void)driver;
  print_to_stdout(player_.summary());
  // A run cut short, for example by a frame limit, counts as a failure even when the player
  // reported none.
  if (!player_.done() || !player_.failure().empty()) {
    std::fprintf(stderr, "%s\n",
                 player_.failure().empty() ? "autoplay: the run ended before the last level"
                                           : player_.failure().c_str());
    return 1;
  }
  return code;
}

bool ReplaySource::feed(Driver& driver) {
  InputPort& input = driver.input();
  if (input.frame() >= tape_.frames) {
    return false;
  }
  // next_ only moves forward and stops at the first event of another frame, so the tape's events
  // must be in frame order. Several events of one frame are applied together.
  for (; next_ < tape_.events.size() && tape_.events[next_].frame == input.frame(); ++next_) {
    if (!input.apply(tape_.events[next_])) {
      error_ = name_ + ": frame " + std::to_string(input.frame()) +
               ": the game could not take the recorded input (was it recorded with other "
               "content?)";
      return false;
    }
  }
  return true;
}

int ReplaySource::finish(Driver& driver, int code) {
  (void)driver;
  if (!error_.empty()) {
    std::fprintf(stderr, "wildbite: %s\n", error_.c_str());
    return 1;
  }
  return code;
}

bool MonkeySource::feed(Driver& driver) {
  // This has to happen during feed(): the driver tests the quit request right after the sources
  // and would end the run.
  if (auto* services = driver.world().system<wb::PlatformServices>();
      services && services->quit_requested()) {
    // The player left through the exit button: start the game again, as a player would.
    services->clear_quit_request();
    driver.world().load_scene(0);
  }
  const double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  if (elapsed >= seconds_) {
    return false;
  }
  // Sampled once, a third of the way into the run or at 60 seconds if that is sooner: a 90-second
  // run samples at 30. Zero means not sampled yet.
  if (settled_peak_ == 0.0 && elapsed >= std::min(60.0, seconds_ / 3.0)) {
    settled_peak_ = peak_memory_mb();
  }
  monkey_.step();
  return true;
}

int MonkeySource::finish(Driver& driver, int code) {
  (void)driver;
  const double peak = peak_memory_mb();
  // Without a sample the peak is compared with itself, so the growth test below passes; with 200
  // MB settled, a peak above 260 MB fails the run.
  const double settled = settled_peak_ == 0.0 ? peak : settled_peak_;
  const MonkeyCounts& counts = monkey_.counts();
  std::printf(
      "monkey: frames=%lld scenes=%lld presses=%lld actions=%lld panels=%lld peak_memory_mb=%.1f "
      "settled_memory_mb=%.1f\n",
      static_cast<long long>(counts.frames), static_cast<long long>(counts.scenes_loaded),
      static_cast<long long>(counts.presses), static_cast<long long>(counts.actions),
      static_cast<long long>(counts.panels), peak, settled);
  std::fflush(stdout);
  if (peak > settled * 1.3) {
    std::fprintf(stderr, "wildbite: memory grew from %.1f MB to %.1f MB during the monkey run\n",
                 settled, peak);
    return 1;
  }
  return code;
}

}  // namespace app
