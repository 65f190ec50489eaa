/*
 * Reduces a world to one 64-bit number by feeding text into a running hash: the scene's build
 * number, then each root object with its subtree, then the sorted preferences. Numbers become text
 * first, and the order of the calls is part of the result, so digests made before a change of
 * order or format no longer compare with those made after it.
 */
#include "app/digest.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/members.hpp"
#include "engine/core/component.hpp"
#include "engine/core/fnv1a.hpp"
#include "engine/core/object.hpp"
#include "engine/platform/preferences.hpp"

namespace app {

namespace {

// The engine's FNV-1a over every field in turn: stable across runs, builds and machines.
class Hasher {
 public:
  void add(std::string_view text) {
    // The hash so far is the starting value for the next text, which chains the fields into one
    // result.
    hash_ = wb::fnv1a(text, hash_);
    // A separator, so that "ab" + "c" differs from "a" + "bc".
    hash_ = wb::fnv1a("\xff", hash_);
  }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = wb::kFnv1aStart;
};

std::string vector_text(const wb::Vec3& v) {
  return fmt::format("{:.6g} {:.6g} {:.6g}", v.x, v.y, v.z);
}

void add_object(Hasher& h, const wb::Object& object) {
  h.add(object.name());
  h.add(object.tag());
  h.add(object.active_self() ? "on" : "off");
  const wb::Transform& t = object.transform();
  h.add(vector_text(t.local_position()));
  const wb::Quat& q = t.local_rotation();
  h.add(fmt::format("{:.6g} {:.6g} {:.6g} {:.6g}", q.w, q.x, q.y, q.z));
  h.add(vector_text(t.local_scale()));
  for (const auto& component : object.components()) {
    const wb::TypeInfo& type = component->type();
    h.add(type.name());
    h.add(component->enabled() ? "enabled" : "disabled");
    for (const wb::FieldInfo& field : type.fields()) {
      h.add(field.name);
      h.add(format_value(field.get(*component), field.type));
    }
  }
  // Children follow their parent's own fields, depth first, so the order of siblings counts.
  for (const wb::Object* child : object.children()) {
    add_object(h, *child);
  }
}

}  // namespace

std::uint64_t world_digest(const wb::World& world) {
  Hasher h;
  h.add(std::to_string(world.active_scene().build_number));
  for (const wb::Object* root : world.roots()) {
    add_object(h, *root);
  }
  std::vector<std::pair<std::string, std::string>> keys;
  if (const auto* prefs = world.system<wb::Preferences>()) {
    keys = prefs->listing();
  }
  // Sorting makes the digest independent of the order listing() returns; a world without
  // Preferences adds nothing here.
  std::sort(keys.begin(), keys.end());
  for (const auto& [key, value] : keys) {
    h.add(key);
    h.add(value);
  }
  return h.value();
}

std::string digest_line(std::uint64_t digest) {
  // Zero-padded to 16 digits: 0xabc prints as 0000000000000abc.
  return fmt::format("digest = {:016x}", digest);
}

}  // namespace app
