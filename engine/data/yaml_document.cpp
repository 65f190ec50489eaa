/*
 * Stores a parsed YAML tree in flat arrays and reads it back through index-based views. The
 * builder appends a record for each null, scalar or collection it makes, while the indices of
 * children wait on one shared stack until their collection ends. Ending a collection moves its
 * children into one contiguous run of slots, which the accessors then address by offset. Finishing
 * hands the storage to a document, whose views hold a raw pointer to it and an index.
 */
#include "engine/data/yaml_document.hpp"

namespace wb {

namespace {

constexpr std::uint8_t kPlain = 1;
constexpr std::uint8_t kTagged = 2;

}  // namespace

struct YamlNode::Storage {
  struct Record {
    Kind kind = Kind::null;
    std::uint8_t flags = 0;
    std::uint32_t line = 1;
    std::uint32_t column = 1;
    // A scalar's text (offset into `text`), or a collection's children (offset into
    // `slots`, a mapping's as key, value pairs); `count` is the length, or the item count.
    std::uint32_t first = 0;
    std::uint32_t count = 0;
  };
  std::vector<Record> nodes;
  std::vector<std::uint32_t> slots;
  std::string text;
  // The few nodes with an explicit tag, by index.
  std::vector<std::pair<std::uint32_t, std::string>> tags;
};

YamlNode::Kind YamlNode::kind() const {
  return doc_ ? doc_->nodes[at_].kind : Kind::null;
}

bool YamlNode::is_plain() const {
  return doc_ && doc_->nodes[at_].kind == Kind::scalar && (doc_->nodes[at_].flags & kPlain);
}

std::string_view YamlNode::tag() const {
  if (!doc_ || !(doc_->nodes[at_].flags & kTagged)) {
    return {};
  }
  // Tags are searched linearly, which stays cheap while few nodes carry one; the flag test above
  // spares untagged nodes the search.
  for (const auto& [node, tag] : doc_->tags) {
    if (node == at_) {
      return tag;
    }
  }
  return {};
}

std::string_view YamlNode::text() const {
  if (!is_scalar()) {
    return {};
  }
  const Storage::Record& r = doc_->nodes[at_];
  return std::string_view(doc_->text).substr(r.first, r.count);
}

std::size_t YamlNode::size() const {
  return is_list() || is_map() ? doc_->nodes[at_].count : 0;
}

// Does no range check, so callers must first check the kind and index.
YamlNode YamlNode::child(std::size_t slot) const {
  return YamlNode(doc_, doc_->slots[doc_->nodes[at_].first + slot]);
}

YamlNode YamlNode::operator[](std::size_t i) const {
  return is_list() && i < size() ? child(i) : YamlNode();
}

YamlNode YamlNode::key(std::size_t i) const {
  return is_map() && i < size() ? child(2 * i) : YamlNode();
}

// Keys and values alternate in the slots: entry 1 has its key at slot 2 and its value at slot 3.
YamlNode YamlNode::value(std::size_t i) const {
  return is_map() && i < size() ? child(2 * i + 1) : YamlNode();
}

// Scans entries in order, so the first of repeated keys wins; a null key matches nothing, not even
// empty text.
YamlNode YamlNode::get(std::string_view key_text) const {
  for (std::size_t i = 0; i < (is_map() ? size() : 0); ++i) {
    const YamlNode k = key(i);
    if (k.is_scalar() && k.text() == key_text) {
      return value(i);
    }
  }
  return YamlNode();
}

TextMark YamlNode::mark() const {
  if (!doc_) {
    return {};
  }
  const Storage::Record& r = doc_->nodes[at_];
  return {static_cast<int>(r.line), static_cast<int>(r.column)};
}

YamlDocument::YamlDocument() : doc_(std::make_unique<YamlNode::Storage>()) {}
YamlDocument::YamlDocument(std::unique_ptr<YamlNode::Storage> doc) : doc_(std::move(doc)) {}
YamlDocument::~YamlDocument() = default;
YamlDocument::YamlDocument(YamlDocument&&) noexcept = default;
YamlDocument& YamlDocument::operator=(YamlDocument&&) noexcept = default;

YamlNode YamlDocument::root() const {
  // A moved-from document holds no storage, hence the pointer test.
  return doc_ && !doc_->nodes.empty() ? YamlNode(doc_.get(), 0) : YamlNode();
}

std::size_t YamlDocument::node_count() const {
  return doc_ ? doc_->nodes.size() : 0;
}

YamlNode YamlDocument::node(std::uint32_t index) const {
  return doc_ && index < doc_->nodes.size() ? YamlNode(doc_.get(), index) : YamlNode();
}

YamlDocument::Builder::Builder() : doc_(std::make_unique<YamlNode::Storage>()) {}
YamlDocument::Builder::~Builder() = default;

void YamlDocument::Builder::reserve_for(std::size_t text_bytes) {
  // Content files run to a node per 10 to 20 bytes, most of the bytes in scalars.
  doc_->nodes.reserve(text_bytes / 8 + 4);
  doc_->slots.reserve(text_bytes / 8 + 4);
  doc_->text.reserve(text_bytes);
}

// With no collection open the node gets no parent slot, as for the root.
void YamlDocument::Builder::attach(std::uint32_t node) {
  if (!open_.empty()) {
    pending_.push_back(node);
  }
}

std::uint32_t YamlDocument::Builder::add_null(TextMark at) {
  const auto index = static_cast<std::uint32_t>(doc_->nodes.size());
  doc_->nodes.push_back({YamlNode::Kind::null, 0, static_cast<std::uint32_t>(at.line),
                         static_cast<std::uint32_t>(at.column), 0, 0});
  attach(index);
  return index;
}

std::uint32_t YamlDocument::Builder::add_scalar(TextMark at, std::string_view text, bool plain) {
  const auto index = static_cast<std::uint32_t>(doc_->nodes.size());
  // The offset is the text size before the append below, so the record must be made first.
  doc_->nodes.push_back({YamlNode::Kind::scalar, plain ? kPlain : std::uint8_t{0},
                         static_cast<std::uint32_t>(at.line), static_cast<std::uint32_t>(at.column),
                         static_cast<std::uint32_t>(doc_->text.size()),
                         static_cast<std::uint32_t>(text.size())});
  doc_->text += text;
  attach(index);
  return index;
}

std::uint32_t YamlDocument::Builder::begin(YamlNode::Kind collection, TextMark at) {
  const auto index = static_cast<std::uint32_t>(doc_->nodes.size());
  doc_->nodes.push_back({collection, 0, static_cast<std::uint32_t>(at.line),
                         static_cast<std::uint32_t>(at.column), 0, 0});
  // Attached before it is opened, so that it becomes an item of its parent and not of itself.
  attach(index);
  open_.emplace_back(index, pending_.size());
  return index;
}

void YamlDocument::Builder::end() {
  const auto [index, from] = open_.back();
  open_.pop_back();
  // For [a, [b, c]] the nodes are 0 to 4 and the stack holds 1, 2, 3, 4. The inner end moves 3, 4
  // to slots 0 and 1; the outer end then moves 1, 2 to slots 2 and 3, giving it first 2 and count
  // 2.
  YamlNode::Storage::Record& r = doc_->nodes[index];
  r.first = static_cast<std::uint32_t>(doc_->slots.size());
  const std::size_t slots = pending_.size() - from;
  r.count = static_cast<std::uint32_t>(r.kind == YamlNode::Kind::map ? slots / 2 : slots);
  doc_->slots.insert(doc_->slots.end(), pending_.begin() + static_cast<std::ptrdiff_t>(from),
                     pending_.end());
  pending_.resize(from);
}

void YamlDocument::Builder::add_again(std::uint32_t node) {
  attach(node);
}

void YamlDocument::Builder::set_tag(std::uint32_t node, std::string_view tag) {
  // A tagged scalar stops being plain, whatever it was added as.
  doc_->nodes[node].flags =
      static_cast<std::uint8_t>((doc_->nodes[node].flags & ~kPlain) | kTagged);
  doc_->tags.emplace_back(node, std::string(tag));
}

std::size_t YamlDocument::Builder::node_count() const {
  return doc_->nodes.size();
}

YamlDocument YamlDocument::Builder::finish() {
  // Closes what is still open, innermost first, which also empties the pending stack.
  while (!open_.empty()) {
    end();
  }
  return YamlDocument(std::exchange(doc_, std::make_unique<YamlNode::Storage>()));
}

}  // namespace wb
