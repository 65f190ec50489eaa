#pragma once
// The surface patterns materials name ("scales", "stripes", ...), as tiling greyscale
// images: 0 shows the material's colour, 255 its texture colour. CPU side only.

#include <cstdint>
#include <string_view>
#include <vector>

namespace wb {

inline constexpr int kPatternSize = 128;

// kPatternSize × kPatternSize bytes, row by row, tiling seamlessly. Empty for an unknown
// name.
std::vector<std::uint8_t> make_pattern(std::string_view name);

}  // namespace wb
