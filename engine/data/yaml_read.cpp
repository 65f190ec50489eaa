#include "engine/data/yaml_read.hpp"

#include <yaml-cpp/depthguard.h>

#include <charconv>
#include <cmath>
#include <exception>
#include <limits>

namespace wb {

namespace {

// Walks a parsed document once with aliases expanded, so that no later reader can be led
// into unbounded work.
class Guard {
 public:
  explicit Guard(ErrorSink& errors) : errors_(errors) {}

  bool visit(const YAML::Node& node, int depth) {
    if (++visited_ > kMaxYamlNodes) {
      errors_.error(node.Mark(), "expected at most " + std::to_string(kMaxYamlNodes) +
                                     " YAML nodes with aliases expanded, found more");
      return false;
    }
    if (!node.IsSequence() && !node.IsMap()) {
      return true;
    }
    if (depth > kMaxYamlDepth) {
      errors_.error(node.Mark(), "expected nesting of at most " + std::to_string(kMaxYamlDepth) +
                                     " levels, found deeper nesting");
      return false;
    }
    for (const YAML::Node& outer : stack_) {
      if (outer.is(node)) {
        errors_.error(node.Mark(),
                      "expected no alias cycle, found an alias inside the node it names");
        return false;
      }
    }
    stack_.push_back(node);
    bool ok = true;
    if (node.IsSequence()) {
      for (const YAML::Node& child : node) {
        if (!visit(child, depth + 1)) {
          ok = false;
          break;
        }
      }
    } else {
      for (const auto& entry : node) {
        if (!visit(entry.first, depth + 1) || !visit(entry.second, depth + 1)) {
          ok = false;
          break;
        }
      }
    }
    stack_.pop_back();
    return ok;
  }

 private:
  ErrorSink& errors_;
  std::size_t visited_ = 0;
  std::vector<YAML::Node> stack_;
};

std::string_view trim_plus(std::string_view s) {
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
  }
  return s;
}

std::string join(std::initializer_list<std::string_view> keys) {
  std::string out;
  for (std::string_view k : keys) {
    if (!out.empty()) {
      out += ", ";
    }
    out += k;
  }
  return out;
}

}  // namespace

std::optional<YAML::Node> parse_yaml(std::string_view text, ErrorSink& errors) {
  if (text.size() > kMaxFileBytes) {
    errors.error(1, 1,
                 "expected a file of at most " + std::to_string(kMaxFileBytes >> 20) +
                     " MB, found " + std::to_string(text.size()) + " bytes");
    return std::nullopt;
  }
  try {
    YAML::Node root = YAML::Load(std::string(text));
    Guard guard(errors);
    if (!guard.visit(root, 1)) {
      return std::nullopt;
    }
    return root;
  } catch (const YAML::DeepRecursion& e) {
    errors.error(e.mark, "expected nesting of at most " + std::to_string(kMaxYamlDepth) +
                             " levels, found deeper nesting");
  } catch (const YAML::Exception& e) {
    errors.error(e.mark, "expected valid YAML, found a syntax error: " + e.msg);
  } catch (const std::exception& e) {
    errors.error(1, 1, std::string("expected valid YAML, found an unreadable file: ") + e.what());
  }
  return std::nullopt;
}

std::string describe_found(const YAML::Node& node) {
  if (!node.IsDefined() || node.IsNull()) {
    return "nothing";
  }
  if (node.IsSequence()) {
    return "a list";
  }
  if (node.IsMap()) {
    return "a mapping";
  }
  std::string text;
  for (char c : node.Scalar()) {
    if (text.size() >= 40) {
      text += "...";
      break;
    }
    text += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
  }
  return "'" + text + "'";
}

void expected(ErrorSink& errors, const YAML::Node& node, std::string_view what) {
  errors.error(node.Mark(), "expected " + std::string(what) + ", found " + describe_found(node));
}

bool is_plain_scalar(const YAML::Node& node) {
  return node.IsScalar() && node.Tag() == "?";
}

bool is_null(const YAML::Node& node) {
  return !node.IsDefined() || node.IsNull();
}

std::optional<std::int64_t> read_integer(const YAML::Node& node, ErrorSink& errors,
                                         std::int64_t min, std::int64_t max) {
  if (node.IsScalar()) {
    std::string_view s = trim_plus(node.Scalar());
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (!s.empty() && ec == std::errc() && end == s.data() + s.size()) {
      if (value >= min && value <= max) {
        return value;
      }
      expected(errors, node,
               "an integer from " + std::to_string(min) + " to " + std::to_string(max));
      return std::nullopt;
    }
    if (ec == std::errc::result_out_of_range) {
      expected(errors, node,
               "an integer from " + std::to_string(min) + " to " + std::to_string(max));
      return std::nullopt;
    }
  }
  expected(errors, node, "an integer");
  return std::nullopt;
}

std::optional<double> read_real(const YAML::Node& node, ErrorSink& errors) {
  if (node.IsScalar()) {
    std::string_view s = trim_plus(node.Scalar());
    double value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (!s.empty() && ec == std::errc() && end == s.data() + s.size() && std::isfinite(value)) {
      // Every real field is a float: 1e300 would become infinite there.
      if (std::fabs(value) <= std::numeric_limits<float>::max()) {
        return value;
      }
      expected(errors, node, "a number from -3.40282e+38 to 3.40282e+38");
      return std::nullopt;
    }
  }
  expected(errors, node, "a number");
  return std::nullopt;
}

std::optional<bool> read_boolean(const YAML::Node& node, ErrorSink& errors) {
  if (node.IsScalar()) {
    const std::string& s = node.Scalar();
    if (s == "true" || s == "True" || s == "TRUE") {
      return true;
    }
    if (s == "false" || s == "False" || s == "FALSE") {
      return false;
    }
  }
  expected(errors, node, "true or false");
  return std::nullopt;
}

std::optional<std::string> read_string(const YAML::Node& node, ErrorSink& errors) {
  if (node.IsScalar()) {
    return node.Scalar();
  }
  expected(errors, node, "a string");
  return std::nullopt;
}

std::optional<Vec3> read_vector(const YAML::Node& node, ErrorSink& errors) {
  if (!node.IsSequence() || node.size() != 3) {
    if (node.IsSequence()) {
      errors.error(node.Mark(), "expected a vector [x, y, z], found a list of " +
                                    std::to_string(node.size()) + " items");
    } else {
      expected(errors, node, "a vector [x, y, z]");
    }
    return std::nullopt;
  }
  Vec3 v(0.0f);
  bool ok = true;
  for (std::size_t i = 0; i < 3; ++i) {
    if (std::optional<double> d = read_real(node[i], errors)) {
      v[static_cast<int>(i)] = static_cast<float>(*d);
    } else {
      ok = false;
    }
  }
  return ok ? std::optional<Vec3>(v) : std::nullopt;
}

MapReader::MapReader(const YAML::Node& map, ErrorSink& errors,
                     std::initializer_list<std::string_view> keys, std::string_view what) {
  if (!map.IsMap()) {
    expected(errors, map, what);
    return;
  }
  valid_ = true;
  for (const auto& entry : map) {
    if (!entry.first.IsScalar()) {
      expected(errors, entry.first, "a key of " + std::string(what));
      continue;
    }
    const std::string& key = entry.first.Scalar();
    bool known = false;
    for (std::string_view k : keys) {
      known = known || k == key;
    }
    if (!known) {
      errors.error(entry.first.Mark(), "expected a key of " + std::string(what) + " (" +
                                           join(keys) + "), found " + describe_found(entry.first));
      continue;
    }
    if (get(key)) {
      errors.error(entry.first.Mark(), "expected each key once, found '" + key + "' again");
      continue;
    }
    entries_.emplace_back(key, entry.second);
  }
}

const YAML::Node* MapReader::get(std::string_view key) const {
  for (const auto& [k, v] : entries_) {
    if (k == key) {
      return &v;
    }
  }
  return nullptr;
}

}  // namespace wb
