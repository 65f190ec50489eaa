#pragma once
// A hash of a game's state, to tell whether two runs ended the same way (a run and its
// replay, the same seed twice). It covers every object (name, tag, own activity and local
// transform, in hierarchy order), every component (type, enabled, every registry field as
// the runner prints it) and the keys the world's preference store holds, with their values.
//
// Reals are hashed through their printed form (six significant digits), so two runs that
// differ only in the last bits of a float, as summation order can make them, still agree;
// a difference a player could see does not.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/type_info.hpp"
#include "engine/core/world.hpp"

namespace app {

std::uint64_t world_digest(const wb::World& world);

// "digest = 0123456789abcdef"
std::string digest_line(std::uint64_t digest);

}  // namespace app
