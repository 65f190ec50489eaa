#pragma once
// The 64-bit FNV-1a hash the engine names its cached files by and checks them with: quick,
// and enough to tell one text or mesh from another and to notice a damaged file. Not for
// anything an attacker chooses. A hash goes on from `seed`, so that pieces hashed one after
// another hash as their concatenation does.

#include <cstdint>
#include <string_view>

namespace wb {

inline constexpr std::uint64_t kFnv1aStart = 14695981039346656037ull;

inline std::uint64_t fnv1a(std::string_view bytes, std::uint64_t seed = kFnv1aStart) {
  std::uint64_t h = seed;
  for (const char c : bytes) {
    h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  }
  return h;
}

}  // namespace wb
