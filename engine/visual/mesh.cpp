/*
 * Builds a model from its YAML mapping: children first, then parts, because parts name their
 * children and those names are turned into indexes into the finished child list. A part's material
 * comes from a path, from look keys written inline, or from the defaults. Faults are reported and
 * reading goes on with placeholder values; the error count at the end decides whether the mesh is
 * returned, so half-read children and parts don't reach the caller.
 */
#include "engine/visual/mesh.hpp"

#include <algorithm>
#include <array>

#include "engine/data/yaml_read.hpp"

namespace wb {

namespace {

// The order must match the Shape enum: to_string indexes this table by enum value, and load_mesh
// casts a position in it back to a Shape. "cone" at position 4 is Shape::cone.
constexpr std::array<std::string_view, 7> kShapeNames = {"box",  "sphere", "capsule",  "cylinder",
                                                         "cone", "plane",  "triangles"};
// Limits the points and the triangles of one part alike; the error texts below repeat the number
// by hand.
constexpr std::size_t kMaxPoints = 4096;
// These must cover the keys read_material reads. A part whose only look key was absent here would
// fall through to the default material.
constexpr std::array<std::string_view, 7> kLookKeys = {
    "colour", "texture", "texture_colour", "texture_scale", "emissive", "shininess", "unlit"};

// Position, rotation and scale keys shared by children and parts.
void read_pose(const MapReader& map, ErrorSink& errors, Vec3& position, Quat& rotation) {
  // A key that is missing or can't be read leaves the caller's value as it was.
  if (const YamlNode* n = map.get("position")) {
    if (auto v = read_vector(*n, errors)) {
      position = *v;
    }
  }
  if (const YamlNode* n = map.get("rotation")) {
    if (auto v = read_vector(*n, errors)) {
      rotation = euler_degrees(*v);
    }
  }
}

// `out` changes only on success. Callers may ignore the result, since a failure has already been
// reported and counted.
bool read_positive_vector(const YamlNode& node, ErrorSink& errors, Vec3& out) {
  auto v = read_vector(node, errors);
  if (!v) {
    return false;
  }
  if (v->x <= 0.0f || v->y <= 0.0f || v->z <= 0.0f || v->x > 1000.0f || v->y > 1000.0f ||
      v->z > 1000.0f) {
    expected(errors, node, "three sizes above 0 and at most 1000");
    return false;
  }
  out = *v;
  return true;
}

// Returns -1 when nothing matches, which in a parent or child index also means the Model's own
// object. Callers that were given a name must therefore report -1 and not just store it.
int find_child(const Mesh& mesh, std::string_view name) {
  for (std::size_t i = 0; i < mesh.children.size(); ++i) {
    if (mesh.children[i].name == name) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// '/' is refused because child_path joins names with it, so a name containing one would read as
// two levels. The limit of 64 counts bytes, so letters outside ASCII use up more than one.
bool valid_child_name(std::string_view name) {
  if (name.empty() || name.size() > 64) {
    return false;
  }
  for (char c : name) {
    if (c == '/' || c == '#' || c == '\0' || c == '\\') {
      return false;
    }
  }
  return true;
}

// A part's material named by path, read through the content folder: the model carries its
// own copy, as materials never change once loaded.
std::shared_ptr<const Material> read_material_file(const std::string& path, TextMark at,
                                                   ErrorSink& errors) {
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  if (path.rfind("materials/", 0) != 0) {
    errors.error(at, "expected a material path (materials/...), found '" + path + "'");
    return nullptr;
  }
  auto text = errors.read_content_file(path + ".yaml", at);
  if (!text) {
    return nullptr;
  }
  // The material file's errors go into a list of their own, and only the first is passed on,
  // quoted in an error at the place that named the material.
  std::vector<LoadError> inner;
  ErrorSink inner_sink(path + ".yaml", inner);
  std::shared_ptr<Material> material;
  if (auto root = parse_yaml(*text, inner_sink)) {
    material = load_material(root->root(), inner_sink);
  }
  if (!material) {
    errors.error(at, "expected a material without errors, found " +
                         (inner.empty() ? std::string("none") : inner.front().text()));
    return nullptr;
  }
  // Set while the material can still be changed; the caller receives it as const.
  material->set_path(path);
  return material;
}

// The corners and triangles of a part of shape triangles.
void read_triangles(const YamlNode& part_node, const YamlNode* points, const YamlNode* triangles,
                    ErrorSink& errors, MeshPart& part) {
  if (!points || !triangles) {
    expected(errors, part_node, "a triangles part with points and triangles");
    return;
  }
  if (!points->is_list() || points->size() < 3 || points->size() > kMaxPoints) {
    expected(errors, *points, "a list of 3 to 4096 points");
    return;
  }
  // A point that can't be read is left out, which shifts the ones after it. That does no harm, as
  // its error already keeps the mesh from being returned.
  for (const YamlNode n : points->items()) {
    if (auto v = read_vector(n, errors)) {
      part.points.push_back(*v);
    }
  }
  if (!triangles->is_list() || triangles->size() == 0 || triangles->size() > kMaxPoints) {
    expected(errors, *triangles, "a list of 1 to 4096 triangles");
    return;
  }
  for (const YamlNode t : triangles->items()) {
    if (!t.is_list() || t.size() != 3) {
      expected(errors, t, "a triangle of three point indices");
      continue;
    }
    std::array<std::uint32_t, 3> corners{};
    bool ok = true;
    for (std::size_t i = 0; i < 3; ++i) {
      // Checked against the number of points written, not the number read, so one bad point
      // doesn't make good indexes look out of range. With 3 points the bounds are 0 and 2.
      auto index = read_integer(t[i], errors, 0, static_cast<std::int64_t>(points->size()) - 1);
      ok = ok && index.has_value();
      // The 0 only fills the slot: a triangle with a bad index is not stored, but its other
      // corners are still read and reported.
      corners[i] = index ? static_cast<std::uint32_t>(*index) : 0;
    }
    if (ok) {
      part.triangles.push_back(corners);
    }
  }
}

}  // namespace

std::string_view to_string(Shape shape) {
  return kShapeNames[static_cast<std::size_t>(shape)];
}

// Walks from the child up to the Model's object, putting each name in front: "Head", then
// "Body/Head". An index out of range gives an empty path. The walk ends because load_mesh gives a
// child only parents listed before it, so the index falls at each step.
std::string Mesh::child_path(int index) const {
  std::string path;
  while (index >= 0 && index < static_cast<int>(children.size())) {
    path = path.empty() ? children[static_cast<std::size_t>(index)].name
                        : children[static_cast<std::size_t>(index)].name + "/" + path;
    index = children[static_cast<std::size_t>(index)].parent;
  }
  return path;
}

std::shared_ptr<Mesh> load_mesh(const YamlNode& node, ErrorSink& errors,
                                const MaterialLookup& lookup) {
  std::size_t before = errors.count();
  MapReader map(node, errors, {"shadow", "children", "parts"}, "a model");
  if (!map.valid()) {
    return nullptr;
  }
  auto mesh = std::make_shared<Mesh>();
  if (const YamlNode* n = map.get("shadow")) {
    if (auto v = read_real(*n, errors)) {
      if (*v >= 0.0 && *v <= 100.0) {
        mesh->shadow = static_cast<float>(*v);
      } else {
        expected(errors, *n, "a shadow radius from 0 to 100");
      }
    }
  }
  if (const YamlNode* n = map.get("children")) {
    if (!n->is_list()) {
      expected(errors, *n, "a list of children");
    } else {
      for (const YamlNode c : n->items()) {
        MapReader child_map(c, errors, {"name", "parent", "position", "rotation", "scale"},
                            "a model child");
        if (!child_map.valid()) {
          continue;
        }
        MeshChild child;
        if (const YamlNode* name = child_map.get("name")) {
          if (auto s = read_string(*name, errors)) {
            if (!valid_child_name(*s)) {
              expected(errors, *name, "a child name without '/', '#' or '\\'");
            } else if (find_child(*mesh, *s) >= 0) {
              // Names must be unique because find_child stops at the first match, so a second
              // child of the same name could not be referred to.
              expected(errors, *name, "a child name not used before in this model");
            } else {
              child.name = *s;
            }
          }
        } else {
          expected(errors, c, "a model child with a name");
        }
        if (const YamlNode* parent = child_map.get("parent")) {
          if (auto s = read_string(*parent, errors); s && !s->empty()) {
            // This child is not in the list yet, so only earlier ones can be found. That rules out
            // cycles and a child being its own parent, and puts parents at lower indexes. An empty
            // name counts as left out.
            child.parent = find_child(*mesh, *s);
            if (child.parent < 0) {
              expected(errors, *parent, "the name of a child listed before this one");
            }
          }
        }
        read_pose(child_map, errors, child.position, child.rotation);
        if (const YamlNode* scale = child_map.get("scale")) {
          read_positive_vector(*scale, errors, child.scale);
        }
        // Added even when its name or parent was bad, so that reading can go on; the counted error
        // still voids the mesh.
        mesh->children.push_back(std::move(child));
      }
    }
  }
  if (const YamlNode* n = map.get("parts")) {
    if (!n->is_list()) {
      expected(errors, *n, "a list of parts");
    } else {
      for (const YamlNode p : n->items()) {
        MapReader part_map(p, errors,
                           {"shape", "child", "position", "rotation", "size", "points", "triangles",
                            "skin", "material", "colour", "texture", "texture_colour",
                            "texture_scale", "emissive", "shininess", "unlit"},
                           "a model part");
        if (!part_map.valid()) {
          continue;
        }
        MeshPart part;
        if (const YamlNode* shape = part_map.get("shape")) {
          bool found = false;
          if (auto s = read_string(*shape, errors)) {
            for (std::size_t i = 0; i < kShapeNames.size(); ++i) {
              if (kShapeNames[i] == *s) {
                // An unknown shape leaves the default box in place, and the error below voids the
                // mesh.
                part.shape = static_cast<Shape>(i);
                found = true;
              }
            }
            if (!found) {
              expected(errors, *shape,
                       "a shape (box, sphere, capsule, cylinder, cone, plane, triangles)");
            }
          }
        } else {
          expected(errors, p, "a model part with a shape");
        }
        if (const YamlNode* child = part_map.get("child")) {
          if (auto s = read_string(*child, errors); s && !s->empty()) {
            // All children are known by now, so unlike a parent, a part's child may stand anywhere
            // in the list.
            part.child = find_child(*mesh, *s);
            if (part.child < 0) {
              expected(errors, *child, "the name of a child of this model");
            }
          }
        }
        read_pose(part_map, errors, part.position, part.rotation);
        if (const YamlNode* size = part_map.get("size")) {
          read_positive_vector(*size, errors, part.size);
        }
        const YamlNode* points = part_map.get("points");
        const YamlNode* triangles = part_map.get("triangles");
        if (part.shape == Shape::triangles) {
          read_triangles(p, points, triangles, errors, part);
        } else if (points || triangles) {
          // Corner lists on another shape are an error, not silently ignored; the report points at
          // whichever key is present.
          expected(errors, points ? *points : *triangles,
                   "points and triangles only on a "
                   "part of shape triangles");
        }
        if (const YamlNode* skin = part_map.get("skin")) {
          if (auto b = read_boolean(*skin, errors)) {
            part.skin = *b;
          }
        }
        // Tests whether the keys are present, not their values, so even `unlit: false` counts as a
        // look. `skin` is not among them, so it can go with either kind of material.
        const bool has_look = std::any_of(kLookKeys.begin(), kLookKeys.end(),
                                          [&](std::string_view key) { return part_map.has(key); });
        if (const YamlNode* material = part_map.get("material")) {
          if (has_look) {
            expected(errors, *material, "either a material or an inline look, not both");
          } else if (auto s = read_string(*material, errors)) {
            // An empty lookup tests false, and the file is then read directly, afresh for each
            // part that names it.
            part.material = lookup ? lookup(*s, material->mark())
                                   : read_material_file(*s, material->mark(), errors);
          }
        } else if (has_look) {
          part.material = read_material(part_map, errors);
        }
        // Keeps the promise that a part's material is not null, both for a part that gives no look
        // and for one whose look failed to load.
        if (!part.material) {
          part.material = std::make_shared<Material>();
        }
        mesh->parts.push_back(std::move(part));
      }
    }
  }
  // Compared with the count taken before the first key was read, so earlier errors in the same
  // sink don't void this model.
  if (errors.count() != before) {
    return nullptr;
  }
  return mesh;
}

}  // namespace wb
