#pragma once
// A parsed YAML document as the content readers see it: nulls, scalars, lists and mappings,
// each node with the place it starts in its file. One document holds all its nodes in three
// arrays (nodes, the items of collections, the scalars' text), so reading a file makes a
// handful of allocations, not a few per node.
//
// A YamlNode is a small view into its document: it stays valid while the document lives
// (moving the document keeps it valid). A node that is not there (the item past the end of a
// list, the value of a key a mapping lacks) reads as null at 1:1. An alias is the node it
// names, so a document with aliases is a graph; parse_yaml (yaml_read.hpp) guarantees that
// it has no cycle and expands to a bounded number of nodes. Immutable once built.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/data/errors.hpp"

namespace wb {

class YamlDocument;

class YamlNode {
 public:
  enum class Kind : std::uint8_t { null, scalar, list, map };

  YamlNode() = default;

  Kind kind() const;
  // Null: written as nothing, `~`, `null`, `Null` or `NULL` without quotes; or not there.
  bool is_null() const { return kind() == Kind::null; }
  bool is_scalar() const { return kind() == Kind::scalar; }
  bool is_list() const { return kind() == Kind::list; }
  bool is_map() const { return kind() == Kind::map; }
  // A scalar written without quotes, block style or a tag (numbers and booleans are plain).
  bool is_plain() const;
  // The explicit tag written on the node ("tag:yaml.org,2002:binary" for `!!binary`), empty
  // when there is none; a lone `!` reads as no tag and makes a scalar not plain.
  std::string_view tag() const;

  // A scalar's text; empty for any other node.
  std::string_view text() const;
  // Items of a list, entries of a mapping; 0 otherwise.
  std::size_t size() const;
  // The i-th item of a list (not there past the end or on another kind).
  YamlNode operator[](std::size_t i) const;
  // The i-th entry of a mapping, in file order (repeated keys are kept).
  YamlNode key(std::size_t i) const;
  YamlNode value(std::size_t i) const;
  // The value of the first entry whose key is the scalar `key` (not there when none).
  YamlNode get(std::string_view key) const;

  // Where the node starts (for an alias: where the node it names starts).
  TextMark mark() const;

  // The same node of the same document (aliases of one node are the same node).
  bool same(const YamlNode& other) const { return doc_ == other.doc_ && at_ == other.at_; }

  // `for (YamlNode item : list.items())`, `for (auto [key, value] : map.entries())`.
  class Items;
  class Entries;
  Items items() const;
  Entries entries() const;

 private:
  friend class YamlDocument;
  struct Storage;
  YamlNode(const Storage* doc, std::uint32_t at) : doc_(doc), at_(at) {}
  // The index of the i-th child slot of a collection.
  YamlNode child(std::size_t slot) const;

  const Storage* doc_ = nullptr;
  std::uint32_t at_ = 0;
};

class YamlNode::Items {
 public:
  class iterator {
   public:
    YamlNode operator*() const { return list_[i_]; }
    iterator& operator++() {
      ++i_;
      return *this;
    }
    bool operator!=(const iterator& other) const { return i_ != other.i_; }

   private:
    friend class Items;
    iterator(YamlNode list, std::size_t i) : list_(list), i_(i) {}
    YamlNode list_;
    std::size_t i_;
  };
  explicit Items(YamlNode list) : list_(list) {}
  iterator begin() const { return {list_, 0}; }
  iterator end() const { return {list_, list_.is_list() ? list_.size() : 0}; }

 private:
  YamlNode list_;
};

class YamlNode::Entries {
 public:
  class iterator {
   public:
    std::pair<YamlNode, YamlNode> operator*() const { return {map_.key(i_), map_.value(i_)}; }
    iterator& operator++() {
      ++i_;
      return *this;
    }
    bool operator!=(const iterator& other) const { return i_ != other.i_; }

   private:
    friend class Entries;
    iterator(YamlNode map, std::size_t i) : map_(map), i_(i) {}
    YamlNode map_;
    std::size_t i_;
  };
  explicit Entries(YamlNode map) : map_(map) {}
  iterator begin() const { return {map_, 0}; }
  iterator end() const { return {map_, map_.is_map() ? map_.size() : 0}; }

 private:
  YamlNode map_;
};

inline YamlNode::Items YamlNode::items() const {
  return Items(*this);
}
inline YamlNode::Entries YamlNode::entries() const {
  return Entries(*this);
}

// Owns the nodes; made by parse_yaml or rebuilt from a stored form (document_form.hpp),
// both through its Builder.
class YamlDocument {
 public:
  YamlDocument();
  ~YamlDocument();
  YamlDocument(YamlDocument&&) noexcept;
  YamlDocument& operator=(YamlDocument&&) noexcept;

  // The document's top node (null for an empty file).
  YamlNode root() const;
  // Nodes stored (each alias's target once).
  std::size_t node_count() const;
  // The node at an index a Builder returned.
  YamlNode node(std::uint32_t index) const;

  // Builds a document in file order: a collection is begun, its items (and for a mapping,
  // key then value) are added or begun in turn, then it is ended. The first node made is the
  // root. Counts beyond 2^32 are the caller's to refuse (parse_yaml bounds the text first).
  class Builder {
   public:
    Builder();
    ~Builder();
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;
    // Reserves room for a text of this many bytes.
    void reserve_for(std::size_t text_bytes);
    // Each returns the node's index.
    std::uint32_t add_null(TextMark at);
    std::uint32_t add_scalar(TextMark at, std::string_view text, bool plain);
    std::uint32_t begin(YamlNode::Kind collection, TextMark at);
    void end();
    // An existing node added again as an item of the open collection (an alias).
    void add_again(std::uint32_t node);
    // Sets an explicit tag on a node just made.
    void set_tag(std::uint32_t node, std::string_view tag);
    std::size_t node_count() const;
    YamlDocument finish();

   private:
    void attach(std::uint32_t node);
    std::unique_ptr<YamlNode::Storage> doc_;
    // Open collections, each with the start of its items on `pending_`.
    std::vector<std::pair<std::uint32_t, std::size_t>> open_;
    std::vector<std::uint32_t> pending_;
  };

 private:
  explicit YamlDocument(std::unique_ptr<YamlNode::Storage> doc);
  std::unique_ptr<YamlNode::Storage> doc_;
};

}  // namespace wb
