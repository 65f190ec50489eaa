/*
 * Turns YAML nodes into colours and materials, reporting faults to the error sink and reading on
 * where it can, so that one load lists several of them. load_material checks the keys of a whole
 * material file and hands the mapping to read_material, which also serves mappings checked
 * elsewhere. Both judge success by comparing the sink's error count before and after, so a single
 * bad key costs the whole material.
 */
#include "engine/visual/material.hpp"

#include <array>
#include <cctype>

#include "engine/data/yaml_read.hpp"

namespace wb {

namespace {

// Names match exactly, case included. The error text in read_material spells out the same list by
// hand, so the two change together.
constexpr std::array<std::string_view, 8> kTextures = {"none",    "scales", "stripes", "spots",
                                                       "checker", "noise",  "bricks",  "grass"};

int hex_digit(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  // The cast to unsigned char comes first because tolower is undefined for negative char values.
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  return -1;
}

}  // namespace

bool is_known_texture(std::string_view name) {
  for (std::string_view t : kTextures) {
    if (t == name) {
      return true;
    }
  }
  return false;
}

std::optional<Vec4> read_colour(const YamlNode& node, ErrorSink& errors) {
  constexpr std::string_view kWhat = "a colour (\"#RRGGBB\" or [r, g, b(, a)])";
  if (node.is_scalar()) {
    const std::string_view s = node.text();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      // Alpha starts at 1, so a colour written without it is opaque.
      Vec4 c{1.0f};
      bool ok = true;
      // Each step takes the two digits after position i: in "#7BC950" the first pair, 7 and B,
      // gives 7 * 16 + 11 = 123, stored as about 0.48.
      for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        int hi = hex_digit(s[i + 1]);
        int lo = i + 2 < s.size() ? hex_digit(s[i + 2]) : -1;
        if (hi < 0 || lo < 0) {
          ok = false;
          break;
        }
        c[static_cast<int>(i / 2)] = static_cast<float>(hi * 16 + lo) / 255.0f;
      }
      if (ok) {
        return c;
      }
    }
    // A wrong length, a missing '#' and a bad digit all end here, with one error for the whole
    // text.
    expected(errors, node, kWhat);
    return std::nullopt;
  }
  if (node.is_list() && (node.size() == 3 || node.size() == 4)) {
    Vec4 c{1.0f};
    bool ok = true;
    for (std::size_t i = 0; i < node.size(); ++i) {
      auto v = read_real(node[i], errors);
      if (!v) {
        // The loop goes on after a bad component, so each one gets its own error.
        ok = false;
        continue;
      }
      if (*v < 0.0 || *v > 1.0) {
        expected(errors, node[i], "a colour component from 0 to 1");
        ok = false;
        continue;
      }
      c[static_cast<int>(i)] = static_cast<float>(*v);
    }
    if (ok) {
      return c;
    }
    return std::nullopt;
  }
  expected(errors, node, kWhat);
  return std::nullopt;
}

std::shared_ptr<Material> load_material(const YamlNode& node, ErrorSink& errors) {
  // Counted before the map reader is built, so that errors it reports also void the material.
  const std::size_t before = errors.count();
  MapReader map(
      node, errors,
      {"colour", "texture", "texture_colour", "texture_scale", "emissive", "shininess", "unlit"},
      "a material");
  if (!map.valid()) {
    return nullptr;
  }
  std::shared_ptr<Material> material = read_material(map, errors);
  return errors.count() == before ? material : nullptr;
}

std::shared_ptr<Material> read_material(const MapReader& map, ErrorSink& errors) {
  std::size_t before = errors.count();
  // Starts from the defaults, which stay in place for keys that are left out.
  auto material = std::make_shared<Material>();
  if (const YamlNode* n = map.get("colour")) {
    if (auto c = read_colour(*n, errors)) {
      material->colour = *c;
    }
  }
  if (const YamlNode* n = map.get("texture")) {
    if (auto s = read_string(*n, errors)) {
      if (is_known_texture(*s)) {
        // "none" is stored as an empty string, so a loaded material has one form for plain colour.
        material->texture = *s == "none" ? std::string() : *s;
      } else {
        expected(errors, *n,
                 "a texture pattern (none, scales, stripes, spots, checker, noise, bricks, "
                 "grass)");
      }
    }
  }
  if (const YamlNode* n = map.get("texture_colour")) {
    if (auto c = read_colour(*n, errors)) {
      material->texture_colour = *c;
    }
  }
  if (const YamlNode* n = map.get("texture_scale")) {
    if (auto v = read_real(*n, errors)) {
      // Zero is refused and 1000 allowed; NaN fails both comparisons and is reported too.
      if (*v > 0.0 && *v <= 1000.0) {
        material->texture_scale = static_cast<float>(*v);
      } else {
        expected(errors, *n, "a texture scale above 0 and at most 1000");
      }
    }
  }
  if (const YamlNode* n = map.get("emissive")) {
    if (auto c = read_colour(*n, errors)) {
      // Emissive has no alpha, so a fourth component is read and checked, then dropped.
      material->emissive = Vec3(*c);
    }
  }
  if (const YamlNode* n = map.get("shininess")) {
    if (auto v = read_real(*n, errors)) {
      if (*v >= 0.0 && *v <= 1.0) {
        material->shininess = static_cast<float>(*v);
      } else {
        expected(errors, *n, "a shininess from 0 to 1");
      }
    }
  }
  if (const YamlNode* n = map.get("unlit")) {
    if (auto b = read_boolean(*n, errors)) {
      material->unlit = *b;
    }
  }
  if (errors.count() != before) {
    return nullptr;
  }
  return material;
}

}  // namespace wb
