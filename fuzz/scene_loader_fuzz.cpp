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
#include <memory>
#include <string>
#include <vector>

#include "engine/core/describe.hpp"
#include "engine/core/event_list.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/data/content.hpp"
#include "engine/data/yaml_read.hpp"
#include "engine/platform/log.hpp"

namespace {

struct Paint : wb::Asset {
  static constexpr std::string_view kAssetKind = "paint";
  wb::Vec3 colour{0.0f};
};

class Lamp : public wb::Component {
  WB_TYPE(Lamp)
 public:
  float brightness = 1.0f;
  int toggles = 0;
  void toggle() { ++toggles; }
};

class Door : public wb::Component {
  WB_TYPE(Door)
 public:
  enum class Mode { closed, open };
  std::int32_t count = 0;
  float speed = 0.0f;
  bool locked = false;
  std::string label;
  Mode mode = Mode::closed;
  wb::Vec3 offset{0.0f};
  wb::ObjectRef target;
  std::vector<wb::ObjectRef> panels;
  wb::ComponentRef<Lamp> lamp;
  std::vector<wb::ComponentRef<Lamp>> lamps;
  std::shared_ptr<const Paint> paint;
  std::shared_ptr<const wb::Template> spawn;
  std::vector<std::int32_t> codes;
  wb::EventList on_open;
  std::int64_t total = 0;
  void open_door() { ++total; }
  void set_level(std::int32_t level) { total += level; }
};

const wb::TypeInfo& Lamp::static_type() {
  static const wb::TypeInfo info = wb::describe<Lamp>("Lamp")
                                       .field("brightness", &Lamp::brightness)
                                       .op("toggle", &Lamp::toggle)
                                       .build();
  return info;
}

const wb::TypeInfo& Door::static_type() {
  static const wb::TypeInfo info = wb::describe<Door>("Door")
                                       .field("count", &Door::count)
                                       .field("speed", &Door::speed)
                                       .field("locked", &Door::locked)
                                       .field("label", &Door::label)
                                       .enum_field("mode", &Door::mode, {"closed", "open"})
                                       .field("offset", &Door::offset)
                                       .field("target", &Door::target)
                                       .field("panels", &Door::panels)
                                       .field("lamp", &Door::lamp)
                                       .field("lamps", &Door::lamps)
                                       .field("paint", &Door::paint)
                                       .field("spawn", &Door::spawn)
                                       .field("codes", &Door::codes)
                                       .field("on_open", &Door::on_open)
                                       .op("open_door", &Door::open_door)
                                       .op("set_level", &Door::set_level)
                                       .build();
  return info;
}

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
    types.add(Lamp::static_type());
    types.add(Door::static_type());
    kinds.add(
        "paint", "paints",
        [](const YAML::Node& root, const std::string&, wb::ErrorSink& errors) -> wb::AssetPtr {
          wb::MapReader m(root, errors, {"colour"}, "a paint");
          auto paint = std::make_shared<Paint>();
          if (const YAML::Node* c = m.get("colour")) {
            if (auto v = wb::read_vector(*c, errors)) {
              paint->colour = *v;
            }
          }
          return paint;
        });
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
