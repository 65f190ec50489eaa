#pragma once
// Materials: how a surface looks. An asset of kind "material" under content/materials.
//
//   # content/materials/skin_0.yaml
//   colour: "#7BC950"        # or [r, g, b] / [r, g, b, a] with components in 0..1
//   texture: scales          # optional: a pattern the renderer knows (see below)
//   texture_colour: "#3E7D2A"
//   texture_scale: 4         # pattern repeats per unit of the part's surface
//   emissive: [0, 0, 0]      # light of its own, added after lighting
//   shininess: 0.3           # 0 matte .. 1 glossy highlight
//   unlit: false             # true: colour as is (effects, sky props)
//
// Patterns: "none", "scales", "stripes", "spots", "checker", "noise", "bricks". A pattern
// mixes `colour` with `texture_colour` in the given shape. Materials are shared and
// immutable once loaded; swapping a Model's material is how skins work.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math.hpp"
#include "engine/core/value.hpp"
#include "engine/data/errors.hpp"
#include "engine/data/yaml_document.hpp"

namespace wb {

class MapReader;

class Material : public Asset {
 public:
  static constexpr std::string_view kAssetKind = "material";

  Vec4 colour{1.0f, 1.0f, 1.0f, 1.0f};
  std::string texture;  // empty or "none": plain colour
  Vec4 texture_colour{0.0f, 0.0f, 0.0f, 1.0f};
  float texture_scale = 4.0f;
  Vec3 emissive{0.0f};
  float shininess = 0.2f;
  bool unlit = false;
};

// The pattern names a material may use.
bool is_known_texture(std::string_view name);

// Reads a colour: "#RRGGBB", "#RRGGBBAA", [r, g, b] or [r, g, b, a] (components 0..1).
// nullopt after reporting what was found.
std::optional<Vec4> read_colour(const YamlNode& node, ErrorSink& errors);

// Reads the material mapping of a material file. nullptr after reporting every error.
std::shared_ptr<Material> load_material(const YamlNode& node, ErrorSink& errors);
// Reads the material keys of a mapping whose keys were already checked (a model part that
// writes its look inline); the other keys are left alone.
std::shared_ptr<Material> read_material(const MapReader& map, ErrorSink& errors);

}  // namespace wb
