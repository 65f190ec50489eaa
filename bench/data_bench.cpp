// Reading a content folder once, and building a parsed scene into a world at each load.
// A scene of N objects, each with a behaviour holding numbers, a vector, a reference to its
// neighbour and an event list, half of them instances of a two-object template.

#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "engine/core/describe.hpp"
#include "engine/core/event_list.hpp"
#include "engine/core/world.hpp"
#include "engine/data/content.hpp"
#include "engine/log/log.hpp"

namespace {

// Writes a small content folder as YAML text in memory and times the two halves of using it. One
// benchmark opens the folder again in each round, so it pays for reading the text; the other opens
// it once, installs it in a world and pays only for replacing the scene. Both register Crate's
// type before opening the content, because the scene text names that type, its fields and its op.
class Crate : public wb::Component {
  WB_TYPE(Crate)
 public:
  std::int32_t count = 0;
  float weight = 0.0f;
  wb::Vec3 offset{0.0f};
  wb::ObjectRef next;
  wb::EventList on_break;
  void split(std::int32_t n) { count += n; }
};

// The names given here are the keys the scene text uses for a Crate's fields and for the split op,
// so a rename has to be made in crate_folder too. The table is built once, on the first call.
const wb::TypeInfo& Crate::static_type() {
  static const wb::TypeInfo info = wb::describe<Crate>("Crate")
                                       .field("count", &Crate::count)
                                       .field("weight", &Crate::weight)
                                       .field("offset", &Crate::offset)
                                       .field("next", &Crate::next)
                                       .field("on_break", &Crate::on_break)
                                       .op("split", &Crate::split)
                                       .build();
  return info;
}

std::map<std::string, std::string> crate_folder(int objects) {
  std::string scene = "objects:\n";
  for (int i = 0; i < objects; ++i) {
    std::string name = "C";
    name += std::to_string(i);
    std::string next = "/C";
    // The links form a ring: with 100 objects, C0 points to /C1 and C99 back to /C0.
    next += std::to_string((i + 1) % objects);
    // Odd entries are instances that override the next of their root's Crate, which the template
    // points at ./Lid. The spaces in these strings are YAML nesting and must line up.
    if (i % 2 == 1) {
      scene.append("  - template: templates/pair\n    name: ").append(name);
      scene.append("\n    overrides:\n      \"#Crate\": {next: ").append(next).append("}\n");
      continue;
    }
    scene.append("  - name: ").append(name).append("\n    position: [");
    scene.append(std::to_string(i)).append(", 0, 0]\n    components:\n      - type: Crate\n");
    scene.append("        fields:\n          count: 3\n          weight: 1.5\n");
    scene.append("          offset: [0, 1, 0]\n          next: ").append(next);
    scene.append("\n          on_break: [{target: \"").append(next);
    scene.append("#Crate\", op: split, arg: 2}]\n");
  }
  return {
      {"build.yaml", "scenes:\n  - {build: 0, name: Crates, file: scenes/crates.yaml}\n"},
      {"scenes/crates.yaml", scene},
      {"templates/pair.yaml",
       "object:\n  name: Pair\n  components:\n    - type: Crate\n      fields: {next: ./Lid}\n"
       "  children:\n    - name: Lid\n      components: [{type: Crate}]\n"},
  };
}

void BM_ReadContent(benchmark::State& state) {
  wb::TypeRegistry types;
  types.add(Crate::static_type());
  wb::AssetKinds kinds;
  const auto files = crate_folder(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto content = wb::Content::open(wb::ContentFiles::memory(files), types, kinds);
    benchmark::DoNotOptimize(content->ok());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadContent)->Arg(100)->Arg(1000);

void BM_LoadParsedScene(benchmark::State& state) {
  wb::set_console_enabled(false);
  wb::TypeRegistry types;
  types.add(Crate::static_type());
  wb::AssetKinds kinds;
  auto content = wb::Content::open(
      wb::ContentFiles::memory(crate_folder(static_cast<int>(state.range(0)))), types, kinds);
  wb::World world;
  content->install(world);
  for (auto _ : state) {
    // The 0 is the build number that build.yaml gives the scene.
    world.load_scene(0);
    world.frame(1.0 / 60.0);  // removes the previous copy, builds and wakes the new one
    benchmark::DoNotOptimize(world.roots().size());
  }
  // Counts scene entries, not objects built: 100 entries are 50 plain crates and 50 pairs, so 150
  // objects.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadParsedScene)->Arg(100)->Arg(1000);

}  // namespace
