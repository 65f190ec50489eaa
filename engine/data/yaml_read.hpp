#pragma once
// Reading YAML safely: parsing text with bounds on nesting, alias expansion and alias
// cycles, and reading scalars with "expected X, found Y" errors. Asset loaders of other
// modules use these too. Nothing here throws.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/data/errors.hpp"
#include "engine/data/yaml_document.hpp"

namespace wb {

inline constexpr int kMaxYamlDepth = 64;
inline constexpr std::size_t kMaxYamlNodes = 100000;
inline constexpr std::size_t kMaxFileBytes = 4u << 20;

// Parses `text` as one YAML document (libyaml's events, engine/data/yaml_parse.cpp). Syntax
// errors, a second document, text that is not UTF-8, explicit tags, nesting deeper than
// kMaxYamlDepth, more than kMaxYamlNodes nodes visited with aliases expanded, and alias
// cycles are reported; nullopt then.
std::optional<YamlDocument> parse_yaml(std::string_view text, ErrorSink& errors);

// How a node looks in an error message: 'text' for a scalar, "a list", "a mapping",
// "nothing".
std::string describe_found(const YamlNode& node);

// "expected <what>, found <describe_found(node)>" at the node.
void expected(ErrorSink& errors, const YamlNode& node, std::string_view what);

std::optional<std::int64_t> read_integer(const YamlNode& node, ErrorSink& errors,
                                         std::int64_t min = INT32_MIN,
                                         std::int64_t max = INT32_MAX);
// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool is_utf8(std::string_view text);

std::optional<double> read_real(const YamlNode& node, ErrorSink& errors);
std::optional<bool> read_boolean(const YamlNode& node, ErrorSink& errors);
std::optional<std::string> read_string(const YamlNode& node, ErrorSink& errors);
// [x, y, z]
std::optional<Vec3> read_vector(const YamlNode& node, ErrorSink& errors);

// The keys of a mapping, checked against the keys it may have: unknown and repeated keys
// are reported. `what` names the mapping for the messages ("an object", "an event").
class MapReader {
 public:
  MapReader(const YamlNode& map, ErrorSink& errors, std::initializer_list<std::string_view> keys,
            std::string_view what);
  // False when the node was not a mapping (reported).
  bool valid() const { return valid_; }
  // The value of a key, or nullptr when the mapping has no such key.
  const YamlNode* get(std::string_view key) const;
  bool has(std::string_view key) const { return get(key) != nullptr; }

 private:
  struct Entry {
    std::string_view key;
    YamlNode value;
  };
  std::vector<Entry> entries_;
  bool valid_ = false;
};

}  // namespace wb
