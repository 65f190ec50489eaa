#pragma once
// Scenes, the build list and templates.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/value.hpp"

namespace wb {

class World;
class Object;

// Something that can build an object tree into a world: a template file, or a tree made in
// code. Spawning builds a fresh copy each time.
class Template : public Asset {
 public:
  static constexpr std::string_view kAssetKind = "template";
  // Builds the tree as a new root, not yet awake (no hooks have run). nullptr on failure.
  virtual Object* build(World& world) const = 0;
};

// A template made in code.
class CodeTemplate final : public Template {
 public:
  explicit CodeTemplate(std::function<Object*(World&)> build) : build_(std::move(build)) {}
  Object* build(World& world) const override { return build_(world); }

 private:
  std::function<Object*(World&)> build_;
};

// One entry of the build list: a scene with its build number and name, and how to make its
// objects. `build` creates the scene's root objects (not yet awake) in file order and
// returns false when it could not.
struct SceneEntry {
  int build_number = 0;
  std::string name;
  std::function<bool(World&)> build;
};

class BuildList {
 public:
  // Replaces an entry with the same build number.
  void add(SceneEntry entry);
  const SceneEntry* find(int build_number) const;
  const SceneEntry* find(std::string_view name) const;
  const std::vector<SceneEntry>& entries() const { return entries_; }

 private:
  std::vector<SceneEntry> entries_;
};

struct ActiveScene {
  int build_number = -1;  // -1 before any scene has loaded
  std::string name;
};

}  // namespace wb
