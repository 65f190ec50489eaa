// libFuzzer target for the real game: the repository's content with every engine system
// installed, driven the way a player drives it. The input picks the start scene, then is a
// list of three-byte moves: run frames, hold a joystick axis, click one of the buttons on
// screen, press or release a pointer area, load a scene of the build list, change the time
// scale, or write a saved key. Nothing may crash, hang, leak or reach undefined behaviour.
//
//   cmake --preset fuzz && cmake --build --preset fuzz
//   ./build/fuzz/fuzz/game_frames_fuzz fuzz/corpus/game_frames -max_total_time=60

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/packages/joystick/touch_joystick.hpp"
#include "engine/platform/platform_services.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/ui/button.hpp"
#include "fuzz/real_game.hpp"

namespace {

constexpr double kFrame = 1.0 / 60.0;
// Frames one input may run in all: enough for a loading bar (about 200) and a fight.
constexpr int kFrameBudget = 900;

// The saved keys of the game and one no part of it reads.
constexpr std::array<std::string_view, 12> kKeys = {
    "coins",   "unlocklevel", "unlock1",   "unlock2", "unlock3",  "skin",
    "IntoCut", "clear",       "firecount", "unlock0", "unlock-1", "other"};

template <typename T>
void collect(wb::Object& object, std::vector<T*>& out) {
  if (!object.active_in_hierarchy()) {
    return;
  }
  if (T* c = object.get<T>()) {
    out.push_back(c);
  }
  for (wb::Object* child : object.children()) {
    collect(*child, out);
  }
}

template <typename T>
std::vector<T*> shown(wb::World& world) {
  std::vector<T*> out;
  for (wb::Object* root : world.roots()) {
    collect(*root, out);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::RealGame& game = fuzz::RealGame::get();
  const auto& builds = game.content().build_list();
  std::unique_ptr<wb::World> world = game.make_world();
  wb::World& w = *world;

  std::size_t at = 0;
  auto next = [&]() -> std::uint8_t { return at < size ? data[at++] : 0; };
  w.load_scene(builds[next() % builds.size()].build_number);
  int frames = 0;
  auto run = [&](int n) {
    for (int i = 0; i < n && frames < kFrameBudget; ++i, ++frames) {
      w.frame(kFrame);
      if (auto* services = w.system<wb::PlatformServices>();
          services && services->quit_requested()) {
        frames = kFrameBudget;
      }
    }
  };
  run(1);

  while (at < size && frames < kFrameBudget) {
    const std::uint8_t move = next();
    const std::uint8_t a = next();
    const std::uint8_t b = next();
    switch (move % 8) {
      case 0:
        run(1 + a % 64);
        break;
      case 1:
      case 2:
        if (auto* stick = w.find<wb::TouchJoystick>()) {
          stick->hold_axis(move % 8 == 1 ? "Horizontal" : "Vertical",
                           (static_cast<float>(a) - 128.0f) / 100.0f);
        }
        break;
      case 3:
        if (auto buttons = shown<wb::Button>(w); !buttons.empty()) {
          buttons[a % buttons.size()]->click();
        }
        break;
      case 4:
        if (auto areas = shown<wb::PointerEvents>(w); !areas.empty()) {
          auto* area = areas[a % areas.size()];
          (b & 1) != 0 ? area->press() : area->release();
        }
        break;
      case 5:
        w.load_scene(builds[a % builds.size()].build_number);
        break;
      case 6:
        w.time().set_scale(static_cast<float>(a) / 64.0f);
        break;
      case 7:
        if (auto* prefs = w.system<wb::Preferences>()) {
          // Small values and the ends of the integers, where steps must saturate.
          const std::int32_t values[] = {0, 1, 3, 500, 1500, -1, 2147483647, -2147483647 - 1};
          const std::int32_t value =
              (b & 0x80) != 0 ? values[b % 8] : static_cast<std::int32_t>(b) * 50;
          prefs->set_int(kKeys[a % kKeys.size()], value);
        }
        break;
    }
  }
  run(1);
  return 0;
}
