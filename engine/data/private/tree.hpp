#pragma once
// The parsed form of scene and template files: a flat list of objects in file order
// (parents before children) whose references are already resolved to positions in that
// list. Building a tree into a world cannot fail; everything that could go wrong was
// reported when the file was read.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/type_info.hpp"
#include "engine/core/value.hpp"
#include "engine/data/errors.hpp"
#include "engine/data/yaml_document.hpp"

namespace wb {

class Object;
class World;

namespace data {

inline constexpr std::size_t kMaxObjects = 20000;      // objects in one scene or template
inline constexpr std::size_t kMaxTreeWeight = 250000;  // objects plus values, instances expanded
inline constexpr int kMaxTemplateNesting = 16;         // templates inside templates

struct EventDef {
  int node = -1;
  int component = -1;
  const OperationInfo* operation = nullptr;
  std::int32_t arg = 0;
  // As written, until references are resolved.
  std::string target;
  std::string op_name;
  bool has_arg = false;
  TextMark target_at, op_at, arg_at;
};

struct DataValue {
  enum class Kind : std::uint8_t {
    none,  // an empty reference
    integer,
    real,
    boolean,
    string,
    vector,
    object,
    component,
    asset,
    list,
    event_list,
    unresolved_object,
    unresolved_component,
  };
  Kind kind = Kind::none;
  std::int64_t integer = 0;
  double real = 0.0;
  bool boolean = false;
  std::string text;  // string value, or the reference as written
  Vec3 vector{0.0f};
  int node = -1;
  int component = -1;
  AssetPtr asset;
  std::vector<DataValue> items;
  std::vector<EventDef> events;
  const TypeInfo* wanted = nullptr;  // unresolved_component: the field's component type
  TextMark at;
};

struct FieldDef {
  const FieldInfo* field = nullptr;
  DataValue value;
};

struct ComponentDef {
  const TypeInfo* type = nullptr;
  bool enabled = true;
  std::vector<FieldDef> fields;
};

struct NodeDef {
  std::string name;
  std::string tag;
  bool active = true;
  Vec3 position{0.0f};
  Quat rotation = identity_rotation();
  Vec3 scale{1.0f};
  int parent = -1;
  std::vector<int> children;
  std::vector<ComponentDef> components;
};

struct Tree {
  std::vector<NodeDef> nodes;
  std::vector<int> roots;
  std::size_t weight = 0;
};

// Where the parser gets the assets a file names (the content folder's cache).
class AssetSource {
 public:
  virtual ~AssetSource() = default;
  // The asset at a content path such as "materials/skin_2", of `kind`; problems are
  // reported to `errors` at `at`. nullptr when it cannot be had.
  virtual AssetPtr load(std::string_view path, std::string_view kind, ErrorSink& errors,
                        const YamlNode& at) = 0;
};

// Reads a scene file ({objects: [...]}) or a template file ({object: {...}}). Errors go to
// `errors`; the tree holds whatever could be read.
Tree parse_scene(const YamlNode& root, const TypeRegistry& types, AssetSource& assets,
                 ErrorSink& errors);
Tree parse_template(const YamlNode& root, const TypeRegistry& types, AssetSource& assets,
                    ErrorSink& errors);

// Creates the tree's objects (not yet awake) with their components and fields. Returns the
// objects in the tree's order; the first root comes first.
std::vector<Object*> build_tree(const Tree& tree, World& world);

// A template read from a template file.
class FileTemplate final : public Template {
 public:
  explicit FileTemplate(std::shared_ptr<const Tree> tree) : tree_(std::move(tree)) {}
  Object* build(World& world) const override;
  const Tree& tree() const { return *tree_; }

 private:
  std::shared_ptr<const Tree> tree_;
};

}  // namespace data
}  // namespace wb
