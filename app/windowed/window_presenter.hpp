#pragma once
// The window's presenter: each frame the scene, the UI, the ads and the console drawn in the
// drawable's pixels, then shown. The draw only reads the world. At the end of a run it saves
// the last picture (--screenshot) and, for automated and scripted runs, prints the
// `frame time:` line: the frame time, then what a presented frame drew on average (its draw
// calls, the scene's and the UI's; the scene's mesh parts, how many of them went in batches
// of one instanced draw call each, the shadows, the parts and shadows left out as out of
// view; the UI's shapes; the triangles).
//
// Main thread only, on the window's GL context.

#include <cstdint>
#include <filesystem>

#include "app/console.hpp"
#include "app/driver/driver.hpp"
#include "engine/platform/sdl/window.hpp"
#include "engine/render/painter.hpp"
#include "engine/render/renderer.hpp"

namespace app {

class WindowPresenter final : public Presenter {
 public:
  // `screenshot`: where the last picture goes (empty: nowhere).
  WindowPresenter(wb::sdl::Window& window, wb::Renderer& renderer, wb::Painter& painter,
                  const Console& console, std::filesystem::path screenshot, bool report_frames);

  void present(const wb::World& world) override;
  bool finish(const wb::World& world, const RunStats& stats) override;

 private:
  void draw(const wb::World& world);
  // Writes the frame just drawn to the screenshot file. False (with a line) when it cannot.
  bool save_screenshot();
  void report_frame_time(const RunStats& stats) const;

  // What the presented frames drew, summed.
  struct Drawn {
    std::int64_t presented = 0;
    std::int64_t scene_draw_calls = 0, parts = 0, batches = 0, batched_parts = 0, shadows = 0,
                 culled = 0;
    std::int64_t ui_draw_calls = 0, ui_shapes = 0, triangles = 0;
    double scale = 0.0;  // the scene's resolution scales, summed
    void add(const wb::RenderStats& scene, const wb::PainterStats& ui);
  };

  wb::sdl::Window& window_;
  wb::Renderer& renderer_;
  wb::Painter& painter_;
  const Console& console_;
  const std::filesystem::path screenshot_;
  const bool report_frames_;
  int width_ = 0;
  int height_ = 0;
  double draw_seconds_ = 0.0;
  Drawn drawn_;
};

}  // namespace app
