/*
 * Provides two component types and an asset type that content files can name once they are
 * registered. Each component's static_type builds a description that ties names used in the files
 * to members and operations, and the register functions hand these descriptions and a paint loader
 * to the registries. Loading then fills the described members, which tests read directly.
 * Operations leave their traces in counters and a list that are not described as fields, so a test
 * can tell what raising an event list did. Both registrations must come before the content is
 * opened.
 */
#pragma once
// Component types and an asset kind made for the loader tests, so they need no game or UI
// module.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/describe.hpp"
#include "engine/core/event_list.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/world.hpp"
#include "engine/data/assets.hpp"
#include "engine/data/yaml_read.hpp"

namespace wb::test {

struct Paint : Asset {
  static constexpr std::string_view kAssetKind = "paint";
  // Stays at zero when the file gives no colour or one that cannot be read.
  Vec3 colour{0.0f};
};

class Lamp : public Component {
  WB_TYPE(Lamp)
 public:
  // This value remains when a file leaves brightness out; the lamp in /Yard is checked against it.
  float brightness = 1.0f;
  // Changed only by toggle(). It is not described as a field, so a test can take it as the number
  // of calls.
  int toggles = 0;
  void toggle() { ++toggles; }
};

class Door : public Component {
  WB_TYPE(Door)
 public:
  // The order must match the names given to enum_field in static_type, since they are paired by
  // position: "opening" is the second name and the second value.
  enum class Mode { closed, opening, open };

  std::int32_t count = 0;
  float speed = 0.0f;
  bool locked = false;
  std::string label;
  Mode mode = Mode::closed;
  Vec3 offset{0.0f};
  ObjectRef target;
  std::vector<ObjectRef> panels;
  ComponentRef<Lamp> lamp;
  std::vector<ComponentRef<Lamp>> lamps;
  std::shared_ptr<const Paint> paint;
  std::vector<std::shared_ptr<const Paint>> paints;
  std::shared_ptr<const Template> spawn;
  std::vector<std::int32_t> codes;
  EventList on_open;

  std::vector<std::int32_t> levels;  // every set_level argument, in order
  // Raised by open_door, which is registered under two operation names. Its value is exposed
  // through opened_count as a reading, not as a field.
  int opened = 0;
  void open_door() { ++opened; }
  std::int32_t opened_count() const { return opened; }
  void set_level(std::int32_t level) { levels.push_back(level); }
};

// The local static is built on the first call and lives until the program ends, so the returned
// reference stays valid. Being inline, the definition may sit in a header that several test
// sources include.
inline const TypeInfo& Lamp::static_type() {
  static const TypeInfo info = describe<Lamp>("Lamp")
                                   .field("brightness", &Lamp::brightness)
                                   .op("toggle", &Lamp::toggle)
                                   .build();
  return info;
}

// The strings are the names content files use, so renaming one breaks the test data. "toggle" here
// runs open_door, while on Lamp it runs Lamp::toggle: an operation name has a meaning only
// together with the type of its target.
inline const TypeInfo& Door::static_type() {
  static const TypeInfo info = describe<Door>("Door")
                                   .field("count", &Door::count)
                                   .field("speed", &Door::speed)
                                   .field("locked", &Door::locked)
                                   .field("label", &Door::label)
                                   .enum_field("mode", &Door::mode, {"closed", "opening", "open"})
                                   .field("offset", &Door::offset)
                                   .field("target", &Door::target)
                                   .field("panels", &Door::panels)
                                   .field("lamp", &Door::lamp)
                                   .field("lamps", &Door::lamps)
                                   .field("paint", &Door::paint)
                                   .field("paints", &Door::paints)
                                   .reading("opened_count", &Door::opened_count)
                                   .field("spawn", &Door::spawn)
                                   .field("codes", &Door::codes)
                                   .field("on_open", &Door::on_open)
                                   .op("open_door", &Door::open_door)
                                   .op("set_level", &Door::set_level)
                                   .op("toggle", &Door::open_door)
                                   .build();
  return info;
}

inline void register_test_types(TypeRegistry& types) {
  types.add(Lamp::static_type());
  types.add(Door::static_type());
}

// Kind "paint" in folder "paints": {colour: [r, g, b]}.
inline void register_test_assets(AssetKinds& kinds) {
  kinds.add("paint", "paints",
            [](const YamlNode& root, const std::string&, ErrorSink& errors) -> AssetPtr {
              // The reader is given the one key a paint may have and the words "a paint" to
              // describe it in errors.
              MapReader m(root, errors, {"colour"}, "a paint");
              auto paint = std::make_shared<Paint>();
              if (const YamlNode* c = m.get("colour")) {
                // The vector reader gets the error sink, so the loader adds no message of its own;
                // it only leaves the colour at its default.
                if (auto v = read_vector(*c, errors)) {
                  paint->colour = *v;
                }
              }
              // A paint is returned even without a usable colour, so a fault shows in the error
              // sink and not as a null asset.
              return paint;
            });
}

}  // namespace wb::test
