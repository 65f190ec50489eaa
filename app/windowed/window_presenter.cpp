/*
 * Draws each frame in layers, shows it, and adds up what drawing cost for a report at the end.
 * present draws and swaps; finish draws once more only if a screenshot is wanted, then prints the
 * averages if asked. Both go through draw, which refreshes width_ and height_ for the screenshot
 * and the report and adds to the running totals.
 */
#include "app/windowed/window_presenter.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>
#include <vector>

#include "engine/log/log.hpp"
#include "engine/render/ad_view.hpp"
#include "engine/render/ui_pass.hpp"

namespace app {

using Clock = std::chrono::steady_clock;

WindowPresenter::WindowPresenter(wb::sdl::Window& window, wb::Renderer& renderer,
                                 wb::Painter& painter, const Console& console,
                                 std::filesystem::path screenshot, bool report_frames)
    : window_(window),
      renderer_(renderer),
      painter_(painter),
      console_(console),
      screenshot_(std::move(screenshot)),
      report_frames_(report_frames) {}

void WindowPresenter::present(const wb::World& world) {
  draw(world);
  window_.swap();
}

bool WindowPresenter::finish(const wb::World& world, const RunStats& stats) {
  bool saved = true;
  // An empty path means no screenshot. The frame is drawn afresh and not swapped, because a swap
  // may leave the back buffer's contents undefined.
  if (!screenshot_.empty()) {
    draw(world);
    saved = save_screenshot();
  }
  // The report is printed even when the screenshot failed; only the return value tells of that
  // failure.
  if (report_frames_) {
    report_frame_time(stats);
  }
  return saved;
}

void WindowPresenter::draw(const wb::World& world) {
  // Asked at every draw, since the window can change size between frames.
  window_.drawable_size(width_, height_);
  const auto start = Clock::now();
  renderer_.draw_scene(world, width_, height_);
  painter_.begin(width_, height_);
  wb::draw_ui(world, painter_, width_, height_, &renderer_.view());
  // The order of the calls is the stacking order: ads go over the UI, and the console over both. A
  // world without an ad surface skips that layer.
  if (const auto* ads = world.system<wb::AdSurface>()) {
    wb::draw_ads(*ads, painter_, width_, height_);
  }
  console_.draw(painter_, width_, height_);
  // Flushed before the clock is read, so its time counts as drawing; the swap in present does not.
  painter_.flush();
  draw_seconds_ += std::chrono::duration<double>(Clock::now() - start).count();
  drawn_.add(renderer_.stats(), painter_.stats());
}

bool WindowPresenter::save_screenshot() {
  std::vector<std::uint8_t> pixels = wb::Renderer::read_pixels(width_, height_);
  if (!wb::write_png(screenshot_, width_, height_, pixels)) {
    std::fprintf(stderr, "wildbite: cannot write the screenshot %s\n",
                 screenshot_.string().c_str());
    return false;
  }
  wb::log_info("screenshot {} ({}x{})", screenshot_.string(), width_, height_);
  return true;
}

void WindowPresenter::report_frame_time(const RunStats& stats) const {
  // Without frames there is nothing to average, and the divisions by n below would be by zero.
  if (stats.frames <= 0) {
    return;
  }
  const double total = std::chrono::duration<double>(Clock::now() - stats.started).count();
  const double n = static_cast<double>(stats.frames);
  // Counts are averaged over draws, not frames: 100 presented frames and a screenshot make 101.
  // The minimum of 1 covers a run that never drew.
  const double p = static_cast<double>(std::max<std::int64_t>(drawn_.presented, 1));
  auto per_frame = [p](std::int64_t sum) { return static_cast<double>(sum) / p; };
  // Times are averaged over the run's frames: 2 seconds for 100 frames print as 20.00 ms. The
  // total is wall time since the start, so it also holds swaps and waits.
  std::printf(
      "frame time: %lld frames at %dx%d, %.2f ms per frame (update %.2f ms, draw %.2f ms), "
      "%.1f draw calls per frame (scene %.1f: %.1f parts, %.1f of them in %.1f batches, "
      "%.1f shadows, %.1f left out of view; UI %.1f: %.1f shapes), "
      "%.0f triangles, the scene at %.0f%% of the window's width\n",
      static_cast<long long>(stats.frames), width_, height_, total * 1000.0 / n,
      stats.update_seconds * 1000.0 / n, draw_seconds_ * 1000.0 / n,
      per_frame(drawn_.scene_draw_calls + drawn_.ui_draw_calls), per_frame(drawn_.scene_draw_calls),
      per_frame(drawn_.parts), per_frame(drawn_.batched_parts), per_frame(drawn_.batches),
      per_frame(drawn_.shadows), per_frame(drawn_.culled), per_frame(drawn_.ui_draw_calls),
      per_frame(drawn_.ui_shapes), per_frame(drawn_.triangles), drawn_.scale * 100.0 / p);
  std::fflush(stdout);
}

void WindowPresenter::Drawn::add(const wb::RenderStats& scene, const wb::PainterStats& ui) {
  ++presented;
  scene_draw_calls += scene.draw_calls;
  parts += scene.parts;
  batches += scene.batches;
  batched_parts += scene.batched_parts;
  shadows += scene.shadows;
  culled += scene.culled;
  ui_draw_calls += ui.draw_calls;
  ui_shapes += ui.shapes;
  triangles += scene.triangles + ui.triangles;
  // Summed like the counts and averaged in the report: draws at 0.5 and 1.0 print as 75%.
  scale += scene.scale;
}

}  // namespace app
