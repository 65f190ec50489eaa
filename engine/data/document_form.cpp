#include "engine/data/document_form.hpp"

#include <array>
#include <system_error>
#include <vector>

#include "engine/data/checked_record.hpp"
#include "engine/data/yaml_read.hpp"

namespace wb {
namespace {

// The mark ends in the version: a form of another layout is not read. The header: the mark,
// the program, the text's hash and size, the node count, then the checksum of everything
// else, header and body, so that no part of a form can be changed on its own.
constexpr std::string_view kMark("WBDOCF\0\x03", 8);
constexpr std::size_t kChecksumAt = kMark.size() + 4 * 8;
constexpr std::size_t kHeaderBytes = kChecksumAt + 8;
constexpr std::string_view kExtension = ".form";

// One byte per node: its kind and, in the next two bits, how a scalar was written (1 plain,
// 2 quoted or in block style; collections 1, nulls 0).
enum Kind : std::uint8_t { kNull = 0, kScalar = 1, kSequence = 2, kMap = 3 };
constexpr unsigned kWaysWritten = 3;

void put_u64(std::string& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) {
    out += static_cast<char>((v >> (8 * i)) & 0xffu);
  }
}

std::uint64_t get_u64(std::string_view in, std::size_t at) {
  std::uint64_t v = 0;
  for (int i = 0; i < 8; ++i) {
    v |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
  }
  return v;
}

void put_count(std::string& out, std::uint64_t v) {
  while (v >= 0x80) {
    out += static_cast<char>((v & 0x7fu) | 0x80u);
    v >>= 7;
  }
  out += static_cast<char>(v);
}

class Encoder {
 public:
  std::string body;
  std::size_t nodes = 0;

  bool node(const YamlNode& n) {
    if (++nodes > kMaxYamlNodes || !n.tag().empty()) {
      return false;
    }
    std::uint8_t kind = kNull;
    std::uint8_t tag = 0;
    switch (n.kind()) {
      case YamlNode::Kind::scalar:
        kind = kScalar;
        tag = n.is_plain() ? 1 : 2;
        break;
      case YamlNode::Kind::list:
        kind = kSequence;
        tag = 1;
        break;
      case YamlNode::Kind::map:
        kind = kMap;
        tag = 1;
        break;
      case YamlNode::Kind::null:
        break;
    }
    body += static_cast<char>(kind | (tag << 2));
    if (kind == kScalar) {
      put_count(body, n.text().size());
      body += n.text();
    } else if (kind == kSequence) {
      put_count(body, n.size());
      for (const YamlNode item : n.items()) {
        if (!node(item)) {
          return false;
        }
      }
    } else if (kind == kMap) {
      put_count(body, n.size());
      for (const auto [key, value] : n.entries()) {
        if (!node(key) || !node(value)) {
          return false;
        }
      }
    }
    return true;
  }
};

// Rebuilds nodes from a body whose every count and length is checked against what is left
// of it: a node takes at least one byte, a scalar its length more.
class Decoder {
 public:
  Decoder(std::string_view body, std::uint64_t nodes)
      : at_(body.data()), end_(at_ + body.size()), nodes_left_(nodes) {}

  bool done() const { return ok_ && at_ == end_ && nodes_left_ == 0; }

  // A whole node and everything under it; its marks are the start of the file.
  void whole(YamlDocument::Builder& out, int depth) {
    if (at_ == end_ || nodes_left_ == 0) {
      ok_ = false;
      return;
    }
    --nodes_left_;
    const auto head = static_cast<unsigned char>(*at_++);
    const unsigned kind = head & 3u;
    const unsigned tag = (head >> 2) & 3u;
    if (tag >= kWaysWritten || (head >> 4) != 0) {
      ok_ = false;
      return;
    }
    const TextMark start;
    if (kind == kNull) {
      out.add_null(start);
    } else if (kind == kScalar) {
      const std::uint64_t length = count();
      if (!ok_ || length > static_cast<std::uint64_t>(end_ - at_)) {
        ok_ = false;
        return;
      }
      out.add_scalar(start, std::string_view(at_, static_cast<std::size_t>(length)), tag == 1);
      at_ += length;
    } else {
      const std::uint64_t items = count();
      const std::uint64_t per_item = kind == kMap ? 2 : 1;
      if (!ok_ || depth > kMaxYamlDepth || items > nodes_left_ / per_item ||
          items > static_cast<std::uint64_t>(end_ - at_) / per_item) {
        ok_ = false;
        return;
      }
      out.begin(kind == kMap ? YamlNode::Kind::map : YamlNode::Kind::list, start);
      for (std::uint64_t i = 0; i < items * per_item && ok_; ++i) {
        whole(out, depth + 1);
      }
      out.end();
    }
  }

 private:
  const char* at_;
  const char* end_;
  std::uint64_t nodes_left_;
  bool ok_ = true;

  std::uint64_t count() {
    std::uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      if (at_ == end_) {
        break;
      }
      const auto byte = static_cast<unsigned char>(*at_++);
      v |= static_cast<std::uint64_t>(byte & 0x7fu) << shift;
      if ((byte & 0x80u) == 0) {
        return v;
      }
    }
    ok_ = false;
    return 0;
  }
};

std::string hex(std::uint64_t v) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
  return text;
}

constexpr std::string_view kFormsFolder = "forms";

// The checksum of a form: its header before the checksum, then its body.
std::uint64_t form_checksum(std::string_view form) {
  return fnv1a(form.substr(kHeaderBytes), fnv1a(form.substr(0, kChecksumAt)));
}

}  // namespace

std::uint64_t max_form_bytes(std::uint64_t text_size) {
  // Each byte of text makes at most a few of form ("a," in a flow mapping is a key and a
  // null, four bytes); aliases may make more, and such a document is parsed each time.
  return kHeaderBytes + 4 * std::min<std::uint64_t>(text_size, kMaxFileBytes) + 64;
}

std::string seal_form(std::string_view body, std::uint64_t nodes, const FormKey& key) {
  std::string form(kMark);
  put_u64(form, key.program);
  put_u64(form, key.text_hash);
  put_u64(form, key.text_size);
  put_u64(form, nodes);
  put_u64(form, 0);
  form += body;
  std::string checksum;
  put_u64(checksum, form_checksum(form));
  form.replace(kChecksumAt, 8, checksum);
  return form;
}

std::optional<std::string> encode_document(const YamlNode& root, const FormKey& key) {
  Encoder encoder;
  if (!encoder.node(root) || kHeaderBytes + encoder.body.size() > max_form_bytes(key.text_size)) {
    return std::nullopt;
  }
  return seal_form(encoder.body, encoder.nodes, key);
}

std::optional<YamlDocument> decode_document(std::string_view form, const FormKey& key) {
  if (form.size() < kHeaderBytes || form.size() > max_form_bytes(key.text_size) ||
      form.substr(0, kMark.size()) != kMark) {
    return std::nullopt;
  }
  const std::size_t at = kMark.size();
  const std::uint64_t nodes = get_u64(form, at + 24);
  const std::string_view body = form.substr(kHeaderBytes);
  if (get_u64(form, at) != key.program || get_u64(form, at + 8) != key.text_hash ||
      get_u64(form, at + 16) != key.text_size || nodes == 0 || nodes > kMaxYamlNodes ||
      nodes > body.size() || get_u64(form, kChecksumAt) != form_checksum(form)) {
    return std::nullopt;
  }
  Decoder decoder(body, nodes);
  YamlDocument::Builder builder;
  decoder.whole(builder, 1);
  if (!decoder.done()) {
    return std::nullopt;
  }
  return builder.finish();
}

std::filesystem::path form_name(std::uint64_t text_hash) {
  return std::filesystem::path(kFormsFolder) / (hex(text_hash) + std::string(kExtension));
}

std::filesystem::path form_path(const std::filesystem::path& record_folder,
                                std::uint64_t text_hash) {
  return record_folder / form_name(text_hash);
}

std::optional<std::string> read_form(const CacheFolder& cache, const FormKey& key) {
  return cache.read(form_name(key.text_hash), max_form_bytes(key.text_size));
}

void remove_forms_except(CacheFolder& cache, const std::set<std::uint64_t>& kept) {
  if (!cache.on_disk()) {
    return;
  }
  std::set<std::string> names;
  for (std::uint64_t hash : kept) {
    names.insert(hex(hash) + std::string(kExtension));
  }
  std::error_code error;
  std::vector<std::string> old;
  for (auto it = std::filesystem::directory_iterator(cache.root() / kFormsFolder, error);
       !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    const std::string name = it->path().filename().string();
    // Only finished forms: a ".part-" file may be another start's, still being written.
    if (name.size() == 16 + kExtension.size() && name.ends_with(kExtension) && !names.count(name)) {
      old.push_back(name);
    }
  }
  for (const std::string& name : old) {
    cache.remove(std::filesystem::path(kFormsFolder) / name);
  }
}

}  // namespace wb
