#pragma once
// A hash of a game's state, to tell whether two runs ended the same way (a run and its
// replay, the same seed twice). It covers every object (name, tag, own activity and local
// transform, in hierarchy order), every component (type, enabled, every registry field as
// the runner prints it) and the given saved keys with their values.
//
// Reals are hashed through their printed form (six significant digits), so two runs that
// differ only in the last bits of a float, as summation order can make them, still agree;
// a difference a player could see does not.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/type_info.hpp"
#include "engine/core/world.hpp"

namespace app {

// Saved keys with their values as text (Preferences::listing).
using SavedKeys = std::vector<std::pair<std::string, std::string>>;

std::uint64_t world_digest(const wb::World& world, const SavedKeys& saved_keys);

// "digest = 0123456789abcdef"
std::string digest_line(std::uint64_t digest);

}  // namespace app
