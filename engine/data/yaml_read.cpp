/*
 * Turns YAML nodes into checked C++ values and words the complaints about those that do not fit.
 * The readers return nullopt after reporting to the ErrorSink, so a caller can carry on and
 * collect further errors. A node of the wrong kind is reported through expected(), which sets the
 * wanted form beside describe_found()'s picture of the node. MapReader filters a mapping once, in
 * its constructor, and afterwards only answers lookups. is_utf8 stands apart: it works on raw
 * bytes and needs no node.
 */
#include "engine/data/yaml_read.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/real_text.hpp"

namespace wb {

namespace {

// std::from_chars takes a leading minus but no plus, so one plus is dropped first: "+7" reads as
// 7, while "++7" keeps a plus and read_integer refuses it.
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
    // Checked before the continuation bytes are read, so a sequence cut off by the end of the text
    // never indexes past it.
    if (i + length > text.size()) {
      return false;
    }
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xc0u) != 0x80u) {
        return false;
      }
      // Each continuation byte adds six bits: E2 82 AC starts as 2, becomes 2 * 64 + 2 = 130, then
      // 130 * 64 + 44 = 8364, which is U+20AC.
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

std::string describe_found(const YamlNode& node) {
  if (node.is_null()) {
    return "nothing";
  }
  if (node.is_list()) {
    return "a list";
  }
  if (node.is_map()) {
    return "a mapping";
  }
  std::string text;
  for (char c : node.text()) {
    // Text of 40 bytes is shown whole; a 41st byte becomes "...", which keeps a long scalar from
    // flooding the message.
    if (text.size() >= 40) {
      text += "...";
      break;
    }
    // Control bytes such as a newline become '?' to keep the message on one line. Without the
    // cast, bytes from 0x80 up would be negative where char is signed and would be replaced too.
    text += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
  }
  return "'" + text + "'";
}

void expected(ErrorSink& errors, const YamlNode& node, std::string_view what) {
  errors.error(node.mark(), "expected " + std::string(what) + ", found " + describe_found(node));
}

std::optional<std::int64_t> read_integer(const YamlNode& node, ErrorSink& errors, std::int64_t min,
                                         std::int64_t max) {
  if (node.is_scalar()) {
    std::string_view s = trim_plus(node.text());
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // `end` must reach the last byte: "12px" parses as 12 but stops at 'p', so it is no integer.
    if (!s.empty() && ec == std::errc() && end == s.data() + s.size()) {
      if (value >= min && value <= max) {
        return value;
      }
      expected(errors, node,
               "an integer from " + std::to_string(min) + " to " + std::to_string(max));
      return std::nullopt;
    }
    // Digits that overflow 64 bits are still an integer to whoever wrote them, so the message
    // names the range instead of asking for an integer.
    if (ec == std::errc::result_out_of_range) {
      expected(errors, node,
               "an integer from " + std::to_string(min) + " to " + std::to_string(max));
      return std::nullopt;
    }
  }
  expected(errors, node, "an integer");
  return std::nullopt;
}

std::optional<double> read_real(const YamlNode& node, ErrorSink& errors) {
  if (node.is_scalar()) {
    std::string_view s = trim_plus(node.text());
    double value = 0;
    // This call picks the overload taking text and a double, not this function again. An infinite
    // or NaN result falls through to the plain "a number" message.
    if (read_real(s, value) && std::isfinite(value)) {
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

std::optional<bool> read_boolean(const YamlNode& node, ErrorSink& errors) {
  if (node.is_scalar()) {
    const std::string_view s = node.text();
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

std::optional<std::string> read_string(const YamlNode& node, ErrorSink& errors) {
  if (node.is_scalar()) {
    return std::string(node.text());
  }
  expected(errors, node, "a string");
  return std::nullopt;
}

std::optional<Vec3> read_vector(const YamlNode& node, ErrorSink& errors) {
  if (!node.is_list() || node.size() != 3) {
    if (node.is_list()) {
      errors.error(node.mark(), "expected a vector [x, y, z], found a list of " +
                                    std::to_string(node.size()) + " items");
    } else {
      expected(errors, node, "a vector [x, y, z]");
    }
    return std::nullopt;
  }
  Vec3 v(0.0f);
  bool ok = true;
  // Goes on after a bad component so that each one is reported; the partly filled vector is then
  // dropped.
  for (std::size_t i = 0; i < 3; ++i) {
    if (std::optional<double> d = read_real(node[i], errors)) {
      v[static_cast<int>(i)] = static_cast<float>(*d);
    } else {
      ok = false;
    }
  }
  return ok ? std::optional<Vec3>(v) : std::nullopt;
}

MapReader::MapReader(const YamlNode& map, ErrorSink& errors,
                     std::initializer_list<std::string_view> keys, std::string_view what) {
  if (!map.is_map()) {
    expected(errors, map, what);
    return;
  }
  // Means only that the node is a mapping. Unknown or repeated keys leave it true, so a caller
  // that must reject them has to compare the sink's error count.
  valid_ = true;
  entries_.reserve(map.size());
  for (const auto [key_node, value] : map.entries()) {
    if (!key_node.is_scalar()) {
      expected(errors, key_node, "a key of " + std::string(what));
      continue;
    }
    const std::string_view key = key_node.text();
    bool known = false;
    for (std::string_view k : keys) {
      known = known || k == key;
    }
    if (!known) {
      errors.error(key_node.mark(), "expected a key of " + std::string(what) + " (" + join(keys) +
                                        "), found " + describe_found(key_node));
      continue;
    }
    // Looks among the entries kept so far, so the first value of a repeated key wins and later
    // ones are reported and skipped.
    if (get(key)) {
      errors.error(key_node.mark(),
                   "expected each key once, found '" + std::string(key) + "' again");
      continue;
    }
    // The key is a view, not a copy: the text behind the node must outlive this reader.
    entries_.push_back({key, value});
  }
}

const YamlNode* MapReader::get(std::string_view key) const {
  for (const Entry& e : entries_) {
    if (e.key == key) {
      // Points into entries_, which does not change after construction, so the pointer holds as
      // long as the reader stays in place.
      return &e.value;
    }
  }
  return nullptr;
}

}  // namespace wb
