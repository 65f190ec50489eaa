#include "engine/data/yaml_read.hpp"

#include <yaml-cpp/depthguard.h>
#include <yaml-cpp/eventhandler.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <sstream>

namespace wb {

namespace {

// "tag:yaml.org,2002:binary" as it was written, "!!binary".
std::string shown_tag(std::string_view tag) {
  constexpr std::string_view kCore = "tag:yaml.org,2002:";
  std::string out = tag.substr(0, kCore.size()) == kCore
                        ? "!!" + std::string(tag.substr(kCore.size()))
                        : std::string(tag);
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) {
      c = '?';
    }
  }
  return out.size() > 40 ? out.substr(0, 40) + "..." : out;
}

// Notes where each document of a file starts; the values themselves are not kept.
class DocumentStarts final : public YAML::EventHandler {
 public:
  std::vector<YAML::Mark> starts;

  void OnDocumentStart(const YAML::Mark& mark) override { starts.push_back(mark); }
  void OnDocumentEnd() override {}
  void OnNull(const YAML::Mark&, YAML::anchor_t) override {}
  void OnAlias(const YAML::Mark&, YAML::anchor_t) override {}
  void OnScalar(const YAML::Mark&, const std::string&, YAML::anchor_t,
                const std::string&) override {}
  void OnSequenceStart(const YAML::Mark&, const std::string&, YAML::anchor_t,
                       YAML::EmitterStyle::value) override {}
  void OnSequenceEnd() override {}
  void OnMapStart(const YAML::Mark&, const std::string&, YAML::anchor_t,
                  YAML::EmitterStyle::value) override {}
  void OnMapEnd() override {}
};

// A marker counts only at the start of a line (after a byte-order mark on the first), so
// "Loading..." in a label is none; most files are then spared the second reading.
bool may_hold_a_document_marker(std::string_view text) {
  for (std::string_view marker : {std::string_view("---"), std::string_view("...")}) {
    for (std::size_t at = text.find(marker); at != std::string_view::npos;
         at = text.find(marker, at + 1)) {
      if (at == 0 || text[at - 1] == '\n' || text[at - 1] == '\r' ||
          (at == 3 && text.substr(0, 3) == "\xef\xbb\xbf")) {
        return true;
      }
    }
  }
  return false;
}

// One document per file: a second one would be read by nothing and silently ignored. Only a
// "---" or "..." marker can begin a second document, so a file without one needs no count.
// yaml-cpp's reader of several documents never ends on a text that starts with a token no
// value can start with (a ','): it hands out empty documents at the same place for ever.
// So at most two documents are counted, and one that starts where the last one did is
// reported as the syntax error it is.
bool single_document(const std::string& text, ErrorSink& errors) {
  if (!may_hold_a_document_marker(text)) {
    return true;
  }
  std::istringstream in(text);
  YAML::Parser parser(in);
  DocumentStarts documents;
  while (documents.starts.size() < 2 && parser.HandleNextDocument(documents)) {
  }
  if (documents.starts.size() < 2) {
    return true;
  }
  const YAML::Mark& second = documents.starts[1];
  if (second.pos <= documents.starts[0].pos) {
    const char found = second.pos >= 0 && static_cast<std::size_t>(second.pos) < text.size()
                           ? text[static_cast<std::size_t>(second.pos)]
                           : '?';
    errors.error(
        second, std::string("expected valid YAML, found '") + found + "' where no value can start");
  } else {
    errors.error(second, "expected one YAML document in the file, found a second");
  }
  return false;
}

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
    // Content is plain YAML: an explicit tag (!!binary, !!python/object, a local !tag) would
    // ask for a meaning no reader here gives it.
    if (const std::string& tag = node.Tag(); !tag.empty() && tag != "?" && tag != "!") {
      errors_.error(node.Mark(), "expected a plain value without a YAML tag, found the tag '" +
                                     shown_tag(tag) + "'");
      return false;
    }
    if (node.IsScalar() && !is_utf8(node.Scalar())) {
      errors_.error(node.Mark(), "expected text in UTF-8, found bytes that are not UTF-8");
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

bool is_utf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if (lead >= 0xc2 && lead <= 0xdf) {
      length = 2;
      code = lead & 0x1fu;
    } else if (lead >= 0xe0 && lead <= 0xef) {
      length = 3;
      code = lead & 0x0fu;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
      length = 4;
      code = lead & 0x07u;
    } else {
      return false;  // a continuation byte first, an overlong lead, or beyond U+10FFFF
    }
    if (i + length > text.size()) {
      return false;
    }
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xc0u) != 0x80u) {
        return false;
      }
      code = (code << 6) | (next & 0x3fu);
    }
    // No overlong forms, no surrogate halves, nothing past the last code point.
    if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) || code > 0x10ffff ||
        (code >= 0xd800 && code <= 0xdfff)) {
      return false;
    }
    i += length;
  }
  return true;
}

std::optional<YAML::Node> parse_yaml(std::string_view text, ErrorSink& errors) {
  if (text.size() > kMaxFileBytes) {
    errors.error(1, 1,
                 "expected a file of at most " + std::to_string(kMaxFileBytes >> 20) +
                     " MB, found " + std::to_string(text.size()) + " bytes");
    return std::nullopt;
  }
  try {
    const std::string whole(text);
    if (!single_document(whole, errors)) {
      return std::nullopt;
    }
    YAML::Node root = YAML::Load(whole);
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
