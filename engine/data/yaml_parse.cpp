// parse_yaml: libyaml's events made into a YamlDocument in one pass, every node marked with
// the line and column where it starts, then one bounded walk over the result.

#include <yaml.h>

#include <algorithm>
#include <string>
#include <unordered_map>

#include "engine/data/yaml_read.hpp"

namespace wb {

namespace {

constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";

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

std::size_t utf8_length(unsigned char lead) {
  return lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
}

// libyaml counts columns in characters; the house counts them in bytes, as the file's
// readers see them. Text that is all ASCII needs no conversion; any other is walked by two
// cursors (one for the start of the mark's line, one for the mark), which move little from
// one event to the next.
class Places {
 public:
  explicit Places(std::string_view text)
      : text_(text), ascii_(std::all_of(text.begin(), text.end(), [](char c) {
          return static_cast<unsigned char>(c) < 0x80;
        })) {}

  TextMark at(const yaml_mark_t& m) {
    if (ascii_) {
      return {static_cast<int>(m.line) + 1, static_cast<int>(m.column) + 1};
    }
    const std::size_t line_start = byte_of(line_, m.index - m.column);
    const std::size_t byte = byte_of(mark_, m.index);
    return {static_cast<int>(m.line) + 1, static_cast<int>(byte - line_start) + 1};
  }

  // The byte offset of a mark, in the text libyaml read (after a byte-order mark).
  std::size_t byte(const yaml_mark_t& m) { return ascii_ ? m.index : byte_of(mark_, m.index); }

  // Where the next thing written after a mark begins: past spaces, line breaks and comments.
  TextMark next_written(const yaml_mark_t& m) {
    TextMark place = at(m);
    for (std::size_t i = byte(m); i < text_.size(); ++i) {
      const char c = text_[i];
      if (c == '#') {
        while (i + 1 < text_.size() && text_[i + 1] != '\n') {
          ++i;
          ++place.column;
        }
        ++place.column;
      } else if (c == '\n') {
        ++place.line;
        place.column = 1;
      } else if (c == ' ' || c == '\t' || c == '\r') {
        ++place.column;
      } else {
        break;
      }
    }
    return place;
  }

 private:
  struct Cursor {
    std::size_t character = 0;
    std::size_t byte = 0;
  };

  std::size_t byte_of(Cursor& c, std::size_t character) {
    while (c.character < character && c.byte < text_.size()) {
      c.byte += utf8_length(static_cast<unsigned char>(text_[c.byte]));
      ++c.character;
    }
    while (c.character > character && c.byte > 0) {
      --c.byte;
      while (c.byte > 0 && (static_cast<unsigned char>(text_[c.byte]) & 0xc0u) == 0x80u) {
        --c.byte;
      }
      --c.character;
    }
    return std::min(c.byte, text_.size());
  }

  std::string_view text_;
  bool ascii_;
  Cursor line_, mark_;
};

// The offsets of the bytes that are not part of well-formed UTF-8. They are read as 'x', so
// that the text parses as written, and a scalar made from one is refused by the walk below.
std::vector<std::size_t> bad_bytes(std::string_view text) {
  std::vector<std::size_t> bad;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t length = utf8_length(static_cast<unsigned char>(text[i]));
    if (i + length <= text.size() && is_utf8(text.substr(i, length))) {
      i += length;
    } else {
      bad.push_back(i++);
    }
  }
  return bad;
}

bool is_null_text(std::string_view s) {
  return s.empty() || s == "~" || s == "null" || s == "Null" || s == "NULL";
}

// Walks a parsed document once with aliases expanded, so that no later reader can be led
// into unbounded work: node count, nesting, cycles, tags and text that was not UTF-8.
class Guard {
 public:
  Guard(ErrorSink& errors, const std::vector<YamlNode>& not_utf8)
      : errors_(errors), not_utf8_(not_utf8) {}

  bool visit(const YamlNode& node, int depth) {
    if (++visited_ > kMaxYamlNodes) {
      errors_.error(node.mark(), "expected at most " + std::to_string(kMaxYamlNodes) +
                                     " YAML nodes with aliases expanded, found more");
      return false;
    }
    // Content is plain YAML: an explicit tag (!!binary, !!python/object, a local !tag) would
    // ask for a meaning no reader here gives it.
    if (const std::string_view tag = node.tag(); !tag.empty()) {
      errors_.error(node.mark(), "expected a plain value without a YAML tag, found the tag '" +
                                     shown_tag(tag) + "'");
      return false;
    }
    if (node.is_scalar() && std::any_of(not_utf8_.begin(), not_utf8_.end(),
                                        [&](const YamlNode& bad) { return bad.same(node); })) {
      errors_.error(node.mark(), "expected text in UTF-8, found bytes that are not UTF-8");
      return false;
    }
    if (!node.is_list() && !node.is_map()) {
      return true;
    }
    if (depth > kMaxYamlDepth) {
      errors_.error(node.mark(), "expected nesting of at most " + std::to_string(kMaxYamlDepth) +
                                     " levels, found deeper nesting");
      return false;
    }
    for (const YamlNode& outer : stack_) {
      if (outer.same(node)) {
        errors_.error(node.mark(),
                      "expected no alias cycle, found an alias inside the node it names");
        return false;
      }
    }
    stack_.push_back(node);
    bool ok = true;
    if (node.is_list()) {
      for (const YamlNode item : node.items()) {
        if (!visit(item, depth + 1)) {
          ok = false;
          break;
        }
      }
    } else {
      for (const auto [key, value] : node.entries()) {
        if (!visit(key, depth + 1) || !visit(value, depth + 1)) {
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
  const std::vector<YamlNode>& not_utf8_;
  std::size_t visited_ = 0;
  std::vector<YamlNode> stack_;
};

// One libyaml parser over a text, its events built into a document.
class EventReader {
 public:
  // `body` is where the text starts after a byte-order mark, where libyaml starts counting.
  EventReader(std::string_view text, std::size_t body, ErrorSink& errors)
      : text_(text.substr(body)), body_(body), places_(text_), errors_(errors) {
    yaml_parser_initialize(&parser_);
    yaml_parser_set_input_string(&parser_, reinterpret_cast<const unsigned char*>(text.data()),
                                 text.size());
    builder_.reserve_for(text.size());
  }
  ~EventReader() { yaml_parser_delete(&parser_); }
  EventReader(const EventReader&) = delete;
  EventReader& operator=(const EventReader&) = delete;

  // `bad` lists the offsets of bytes already read as 'x' (text without a byte-order mark).
  std::optional<YamlDocument> read(const std::vector<std::size_t>& bad) {
    bad_ = &bad;
    yaml_event_t event;
    bool done = false;
    while (!done) {
      if (!yaml_parser_parse(&parser_, &event)) {
        report_syntax_error();
        return std::nullopt;
      }
      done = event.type == YAML_STREAM_END_EVENT;
      const bool ok = take(event);
      yaml_event_delete(&event);
      if (!ok) {
        return std::nullopt;
      }
    }
    YamlDocument document = builder_.finish();
    for (std::uint32_t index : not_utf8_) {
      not_utf8_nodes_.push_back(document.node(index));
    }
    return document;
  }

  const std::vector<YamlNode>& not_utf8() const { return not_utf8_nodes_; }

 private:
  bool take(const yaml_event_t& event) {
    const TextMark at = places_.at(event.start_mark);
    switch (event.type) {
      case YAML_DOCUMENT_START_EVENT:
        // One document per file: a second one would be read by nothing and silently ignored.
        if (++documents_ > 1) {
          errors_.error(at, "expected one YAML document in the file, found a second");
          return false;
        }
        return true;
      case YAML_ALIAS_EVENT: {
        const auto it = anchors_.find(reinterpret_cast<const char*>(event.data.alias.anchor));
        if (it == anchors_.end()) {
          errors_.error(at,
                        "expected valid YAML, found a syntax error: the alias '*" +
                            std::string(reinterpret_cast<const char*>(event.data.alias.anchor)) +
                            "' names no anchor before it");
          return false;
        }
        // An alias inside the node it names makes a cycle; the walk reports it.
        builder_.add_again(it->second);
        return true;
      }
      case YAML_SCALAR_EVENT:
        return scalar(event, at);
      case YAML_SEQUENCE_START_EVENT:
        return collection(YamlNode::Kind::list, event.data.sequence_start.anchor,
                          event.data.sequence_start.tag, at);
      case YAML_MAPPING_START_EVENT:
        return collection(YamlNode::Kind::map, event.data.mapping_start.anchor,
                          event.data.mapping_start.tag, at);
      case YAML_SEQUENCE_END_EVENT:
      case YAML_MAPPING_END_EVENT:
        builder_.end();
        return true;
      default:
        return true;
    }
  }

  bool scalar(const yaml_event_t& event, TextMark at) {
    const auto& s = event.data.scalar;
    const std::string_view value(reinterpret_cast<const char*>(s.value), s.length);
    const char* tag = reinterpret_cast<const char*>(s.tag);
    // A lone '!' asks for no type but, as quotes do, for a string.
    const bool tagged = tag && std::string_view(tag) != "!";
    const bool plain = s.style == YAML_PLAIN_SCALAR_STYLE && !tag;
    // A value written as nothing stands where what follows it begins, as the readers have
    // always reported it ("key:" with nothing after it is found at the next key).
    if (value.empty() && plain && !s.anchor && event.start_mark.index == event.end_mark.index) {
      at = places_.next_written(event.start_mark);
    }
    if (!room(at)) {
      return false;
    }
    const std::uint32_t node = plain && is_null_text(value) ? builder_.add_null(at)
                                                            : builder_.add_scalar(at, value, plain);
    if (tagged) {
      builder_.set_tag(node, tag);
    }
    name(s.anchor, node);
    if (!bad_->empty()) {
      const std::size_t from = places_.byte(event.start_mark);
      const std::size_t to = places_.byte(event.end_mark);
      const auto first_bad = std::lower_bound(bad_->begin(), bad_->end(), from);
      if (first_bad != bad_->end() && *first_bad < to) {
        not_utf8_.push_back(node);
      }
    }
    return true;
  }

  bool collection(YamlNode::Kind kind, const yaml_char_t* anchor, const yaml_char_t* tag,
                  TextMark at) {
    if (!room(at)) {
      return false;
    }
    const std::uint32_t node = builder_.begin(kind, at);
    if (tag && std::string_view(reinterpret_cast<const char*>(tag)) != "!") {
      builder_.set_tag(node, reinterpret_cast<const char*>(tag));
    }
    name(anchor, node);
    return true;
  }

  // The walk after parsing would refuse more nodes than this; stop making them.
  bool room(TextMark at) {
    if (builder_.node_count() < kMaxYamlNodes) {
      return true;
    }
    errors_.error(at, "expected at most " + std::to_string(kMaxYamlNodes) +
                          " YAML nodes with aliases expanded, found more");
    return false;
  }

  void name(const yaml_char_t* anchor, std::uint32_t node) {
    if (anchor) {
      anchors_[reinterpret_cast<const char*>(anchor)] = node;
    }
  }

  void report_syntax_error() {
    if (parser_.error == YAML_READER_ERROR) {
      // A character no YAML text may hold; the reader counts bytes.
      const std::size_t offset =
          std::min(parser_.problem_offset - std::min(parser_.problem_offset, body_), text_.size());
      const std::string_view before = text_.substr(0, offset);
      const std::size_t line_start = before.rfind('\n');
      const int line = static_cast<int>(std::count(before.begin(), before.end(), '\n')) + 1;
      const int column = static_cast<int>(
          offset - (line_start == std::string_view::npos ? 0 : line_start + 1) + 1);
      errors_.error(line, column,
                    std::string("expected valid YAML, found a syntax error: ") +
                        (parser_.problem ? parser_.problem : "an unreadable character"));
      return;
    }
    const TextMark at = places_.at(parser_.problem_mark);
    const std::string problem = parser_.problem ? parser_.problem : "a file it cannot read";
    // As libyaml puts it: a character that cannot begin a value, where one must begin.
    const std::size_t byte = places_.byte(parser_.problem_mark);
    if (problem == "did not find expected node content" && byte < text_.size()) {
      errors_.error(at, "expected valid YAML, found '" + std::string(1, text_[byte]) +
                            "' where no value can start");
      return;
    }
    errors_.error(at, "expected valid YAML, found a syntax error: " + problem);
  }

  std::string_view text_;
  std::size_t body_;
  Places places_;
  ErrorSink& errors_;
  yaml_parser_t parser_;
  YamlDocument::Builder builder_;
  std::unordered_map<std::string, std::uint32_t> anchors_;
  int documents_ = 0;
  const std::vector<std::size_t>* bad_ = nullptr;
  std::vector<std::uint32_t> not_utf8_;
  std::vector<YamlNode> not_utf8_nodes_;
};

}  // namespace

std::optional<YamlDocument> parse_yaml(std::string_view text, ErrorSink& errors) {
  if (text.size() > kMaxFileBytes) {
    errors.error(1, 1,
                 "expected a file of at most " + std::to_string(kMaxFileBytes >> 20) +
                     " MB, found " + std::to_string(text.size()) + " bytes");
    return std::nullopt;
  }
  // libyaml reads past a byte-order mark without counting it; so do the marks.
  const std::size_t body = text.substr(0, kByteOrderMark.size()) == kByteOrderMark ? 3 : 0;
  std::vector<std::size_t> bad = bad_bytes(text.substr(body));
  std::string cleaned;
  if (!bad.empty()) {
    cleaned.assign(text);
    for (std::size_t at : bad) {
      cleaned[body + at] = 'x';
    }
    text = cleaned;
  }
  EventReader reader(text, body, errors);
  std::optional<YamlDocument> document = reader.read(bad);
  if (!document) {
    return std::nullopt;
  }
  Guard guard(errors, reader.not_utf8());
  if (!guard.visit(document->root(), 1)) {
    return std::nullopt;
  }
  return document;
}

}  // namespace wb
