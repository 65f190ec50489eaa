#pragma once
// A parsed YAML document kept in a compact binary form beside the record of a clean check,
// so that a start with unchanged content rebuilds each document it loads instead of parsing
// its text again.
//
// The form keeps what the readers of a document use: each node's kind, the scalars and
// whether each was written plain, the order of sequence items and mapping entries (aliases
// written out in full). It does not keep positions: a document rebuilt from its form has no
// marks, so errors found in one must be looked for again in the parsed text
// (engine/data/content.cpp does).
//
// A form names the text it was made from (hash and size) and the program that made it, and
// carries a checksum of its whole self, header and body; decoding one that disagrees with
// any of these, or whose counts and lengths do not fit its size, gives nothing, and the text
// is parsed instead. Forms live in a cache folder (engine/files/cache_folder.hpp).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/data/yaml_document.hpp"
#include "engine/files/cache_folder.hpp"

namespace wb {

// What a form must agree with to be used.
struct FormKey {
  std::uint64_t program = 0;    // the checking program (CheckedRecord::program)
  std::uint64_t text_hash = 0;  // fnv1a of the file's text
  std::uint64_t text_size = 0;  // the text's length in bytes
};

// The largest form kept for a text of `text_size` bytes: a form is a little larger than its
// text, but one that expands aliases can be far larger, and is then not kept.
std::uint64_t max_form_bytes(std::uint64_t text_size);

// The form of a document parsed (and guarded) by parse_yaml; nullopt when it holds what a
// form does not keep (an explicit tag) or would exceed max_form_bytes.
std::optional<std::string> encode_document(const YamlNode& root, const FormKey& key);
// The document again; nullopt when the form is damaged or made for another text or program.
std::optional<YamlDocument> decode_document(std::string_view form, const FormKey& key);
// A form of `nodes` nodes around an encoded body: its header, checksum and all (what
// encode_document ends with; the fuzzer seals bodies of its own with it).
std::string seal_form(std::string_view body, std::uint64_t nodes, const FormKey& key);

// Where forms live in a record's cache folder, one file per text hash: the name in the
// folder, and the path in a folder on disk.
std::filesystem::path form_name(std::uint64_t text_hash);
std::filesystem::path form_path(const std::filesystem::path& record_folder,
                                std::uint64_t text_hash);
// The stored form for a text hash, read only when it is no larger than max_form_bytes.
std::optional<std::string> read_form(const CacheFolder& cache, const FormKey& key);
// Removes the stored forms of every other text, so that old versions do not pile up.
void remove_forms_except(CacheFolder& cache, const std::set<std::uint64_t>& kept);

}  // namespace wb
