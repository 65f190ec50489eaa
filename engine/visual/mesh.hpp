#pragma once
// Model files: a creature or prop made of named parts. An asset of kind "mesh" under
// content/models.
//
//   # content/models/goat.yaml
//   shadow: 0.7                 # radius of the soft blob shadow on the ground; 0: none
//   children:                   # child objects the Model makes (rest pose, parents first)
//     - {name: Body, position: [0, 0.7, 0]}
//     - {name: Head, parent: Body, position: [0, 0.25, 0.55]}
//   parts:
//     - shape: box              # box, sphere, capsule, cylinder, cone, plane
//       child: Body             # the child it rides on; left out: the Model's own object
//       position: [0, 0, 0]     # offset from that child, rotation: [x, y, z] degrees
//       size: [0.6, 0.5, 1.0]   # extents along x, y, z
//       colour: "#F4F1E8"       # an inline look (keys of a material file) ...
//     - shape: sphere
//       child: Head
//       size: [0.4, 0.4, 0.5]
//       skin: true              # ... or the Model's material (how skins swap)
//     - shape: sphere
//       material: materials/eye # ... or a material asset
//     - shape: triangles        # a simple mesh of its own: corner points (in the part's
//       points: [[0, 0, 0], [1, 0, 0], [0, 1, 0]]   # space, not scaled by size) and
//       triangles: [[0, 1, 2]]  # triangles by corner index, drawn flat-shaded
//
// Clips animate the children by name, so a creature's clips move its parts. Shapes are
// centred on their offset; capsules, cylinders and cones stand along y.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/value.hpp"
#include "engine/data/errors.hpp"
#include "engine/data/yaml_document.hpp"
#include "engine/visual/material.hpp"

namespace wb {

enum class Shape { box, sphere, capsule, cylinder, cone, plane, triangles };

std::string_view to_string(Shape shape);

struct MeshChild {
  std::string name;
  int parent = -1;  // index into Mesh::children, -1: the Model's own object
  Vec3 position{0.0f};
  Quat rotation = identity_rotation();
  Vec3 scale{1.0f};
};

struct MeshPart {
  Shape shape = Shape::box;
  int child = -1;  // index into Mesh::children, -1: the Model's own object
  Vec3 position{0.0f};
  Quat rotation = identity_rotation();
  Vec3 size{1.0f};
  std::vector<Vec3> points;                             // Shape::triangles: the corners
  std::vector<std::array<std::uint32_t, 3>> triangles;  // Shape::triangles: by corner index
  bool skin = false;                         // drawn with the Model's material when it has one
  std::shared_ptr<const Material> material;  // never null after loading
};

class Mesh : public Asset {
 public:
  static constexpr std::string_view kAssetKind = "mesh";

  float shadow = 0.0f;
  std::vector<MeshChild> children;
  std::vector<MeshPart> parts;

  // "Body/Head": the child's path below the Model's object.
  std::string child_path(int index) const;
};

// Finds a material asset by its path ("materials/eye"); reports at `at` and returns
// nullptr when there is none.
using MaterialLookup =
    std::function<std::shared_ptr<const Material>(std::string_view path, TextMark at)>;

// Reads a model file. nullptr after reporting every error.
std::shared_ptr<Mesh> load_mesh(const YamlNode& node, ErrorSink& errors,
                                const MaterialLookup& lookup = {});

}  // namespace wb
