#pragma once
// The record that a content folder passed every check: the hash of each of its files, and of
// the program that checked them. A start whose folder and program hash the same as the
// record need not check the folder again before play (engine/data/content.hpp says what it
// still does). A record is believed only whole: its mark, its version, the line count it
// claims and a checksum of its lines must all agree, else it is ignored as if absent.
//
// The record is one small text file of a cache folder (engine/files/cache_folder.hpp),
// written whole or not at all.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/fnv1a.hpp"

namespace wb {

struct CheckedRecord {
  std::uint64_t program = 0;                   // hash of the checking program's stamp
  std::map<std::string, std::uint64_t> files;  // every file of the folder by its path
  // One hash over the program and every path and file hash: what a start compares.
  std::uint64_t folder_hash() const;
};

// The record file's name in its cache folder, and its path in `folder`.
inline constexpr std::string_view kCheckedRecordName = "checked-content.txt";
std::filesystem::path checked_record_path(const std::filesystem::path& folder);
// The record's text; the record again from such a text, nullopt when it fails a check.
std::string encode_checked_record(const CheckedRecord& record);
std::optional<CheckedRecord> decode_checked_record(std::string_view text);
// A record's text is never longer than this: a longer file is not read.
inline constexpr std::uint64_t kMaxCheckedRecordBytes = 16u << 20;

}  // namespace wb
