/*
 * Runs the world frame by frame: turn() lets the sources feed input, checks for an end, runs one
 * frame and presents it. A source returning false, end_run(), the frame limit or the game's quit
 * request leads to finish(), which settles the exit code and saves the tape if one is being
 * recorded.
 */
#include "app/driver/driver.hpp"

#include <cstdio>
#include <string>

#include "app/commands.hpp"
#include "app/digest.hpp"
#include "engine/platform/platform_services.hpp"
#include "engine/ui/ui_system.hpp"

namespace app {

Driver::Driver(wb::World& world, FrameClock clock) : world_(world), clock_(clock), input_(world) {}

void Driver::add_source(InputSource& source, Place place) {
  sources_.insert(place == Place::first ? sources_.begin() : sources_.end(), &source);
}

void Driver::record_into(std::filesystem::path file, const InputTape& header) {
  tape_file_ = std::move(file);
  tape_ = header;
  // The header may be a whole tape that is being replayed; its events would otherwise stand ahead
  // of the new ones.
  tape_.events.clear();
  input_.record_into(&tape_);
}

void Driver::set_screen(int width, int height) {
  if (auto* ui = world_.system<wb::UiSystem>()) {
    ui->set_screen_size(static_cast<float>(width), static_cast<float>(height));
  }
  if (stats_.frames == 0) {
    tape_.screen_width = width;
    tape_.screen_height = height;
  }
}

void Driver::end_run(int code) {
  // The first request wins; codes from later calls are ignored.
  if (!end_asked_) {
    end_asked_ = true;
    code_ = code;
  }
}

bool Driver::quit_requested() const {
  const auto* services = world_.system<wb::PlatformServices>();
  return services && services->quit_requested();
}

bool Driver::turn() {
  if (ended_) {
    return false;
  }
  if (stats_.frames == 0) {
    stats_.started = std::chrono::steady_clock::now();
  }
  for (InputSource* source : sources_) {
    if (end_asked_) {
      break;
    }
    if (!source->feed(*this)) {
      end_asked_ = true;
    }
  }
  // Tested before the frame runs: with a limit of 2, the third turn ends the run with
  // stats_.frames at 2.
  if (end_asked_ || (frame_limit_ && stats_.frames >= *frame_limit_) || quit_requested()) {
    finish();
    return false;
  }
  const auto start = std::chrono::steady_clock::now();
  world_.frame(clock_.next());
  stats_.update_seconds +=
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ++stats_.frames;
  input_.frame_done();
  if (presenter_) {
    presenter_->present(world_);
  }
  return true;
}

void Driver::finish() {
  ended_ = true;
  int code = code_;
  if (presenter_ && !presenter_->finish(world_, stats_)) {
    code = 1;
  }
  for (InputSource* source : sources_) {
    // Each source receives the code left by the one before, so a later source can override it, and
    // a failed tape save overrides them all.
    code = source->finish(*this, code);
  }
  if (report_digest_) {
    print_to_stdout(digest_line(world_digest(world_)));
  }
  if (input_.recording()) {
    tape_.frames = input_.frame();
    std::string error;
    if (!save_tape(tape_file_, tape_, error)) {
      std::fprintf(stderr, "wildbite: %s\n", error.c_str());
      code = 1;
    }
  }
  code_ = code;
}

int run_to_end(Driver& driver) {
  while (driver.turn()) {
  }
  return driver.exit_code();
}

}  // namespace app
