// libFuzzer target for the scene loader: any bytes become a scene file of a small content
// folder (with a template and an asset it may name), which is read, checked, installed,
// loaded into a world and run for a frame; every event list it wired is raised and the
// template is spawned. Nothing may crash, hang or leak; every problem ends as an error.
//
//   cmake --preset fuzz && cmake --build --preset fuzz
//   ./build/fuzz/fuzz/scene_loader_fuzz -max_total_time=60

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/data/content.hpp"
#include "engine/log/log.hpp"
#include "tests/engine/data/test_types.hpp"

namespace {

using wb::test::Door;

const char* const kTemplate = R"(object:
  name: Guard
  components:
    - type: Door
      fields:
        target: ./Hand
        lamp: ./Hand#Lamp
        on_open: [{target: "./Hand#Lamp", op: toggle}]
  children:
    - name: Hand
      components: [{type: Lamp}]
)";

struct Setup {
  wb::TypeRegistry types;
  wb::AssetKinds kinds;
  Setup() {
    wb::test::register_test_types(types);
    wb::test::register_test_assets(kinds);
    wb::set_console_enabled(false);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Setup setup;
  std::map<std::string, std::string> files = {
      {"build.yaml", "scenes:\n  - {build: 0, name: Fuzz, file: scenes/fuzz.yaml}\n"},
      {"scenes/fuzz.yaml", std::string(reinterpret_cast<const char*>(data), size)},
      {"templates/guard.yaml", kTemplate},
      {"paints/red.yaml", "colour: [1, 0, 0]\n"},
  };
  auto content =
      wb::Content::open(wb::ContentFiles::memory(std::move(files)), setup.types, setup.kinds);
  for (const wb::LoadError& e : content->check()) {
    if (e.line < 1 || e.column < 1 || e.message.rfind("expected ", 0) != 0) {
      __builtin_trap();  // every error names its place and what was expected
    }
  }
  wb::World world;
  content->install(world);
  world.load_scene(0);
  world.frame(1.0 / 60.0);
  std::vector<Door*> doors;
  for (wb::Component* c : world.find_all<Door>()) {
    doors.push_back(static_cast<Door*>(c));
  }
  for (Door* door : doors) {
    door->on_open.raise();
    if (door->spawn) {
      world.spawn(*door->spawn, wb::Vec3(0.0f), wb::identity_rotation());
    }
  }
  world.frame(1.0 / 60.0);
  return 0;
}
