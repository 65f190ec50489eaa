#pragma once
// Writes a file whole or not at all: the bytes go to a file aside (named by the process, so
// two starts at once write their own) and are renamed into place, so a reader never sees
// half of one.

#include <filesystem>
#include <string_view>

namespace wb {

// Makes `target`'s folder if need be. False, leaving nothing aside, when it cannot be written.
bool replace_file(const std::filesystem::path& target, std::string_view bytes);

}  // namespace wb
