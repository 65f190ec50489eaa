#pragma once
// Reading and writing saved progress through the world's preference store.
//
// Behaviours read a key at the moment they need it and write it at the moment it changes;
// nothing keeps a stored value between frames. A world without a preference store (a
// bare test world) reads every key as 0 and ignores writes.

#include <cstdint>
#include <string_view>

namespace wb {
class World;
class Preferences;
}  // namespace wb

namespace game {

// The world's preference store, or nullptr when it has none.
wb::Preferences* preferences(wb::World& world);
const wb::Preferences* preferences(const wb::World& world);

// The stored integer, 0 when never written.
std::int32_t read_int(const wb::World& world, std::string_view key);
// Stores the value for all later reads.
void write_int(wb::World& world, std::string_view key, std::int32_t value);
// Flushes everything written so far to persistent storage.
void save(wb::World& world);

// Changes a balance ("coins", "firecount") by `delta`: read, add, write within this one
// call. The result saturates at the limits of a 32-bit integer instead of wrapping, so a
// reward paid at the top leaves the balance at the top. Coins that change hands play the
// "coin" sound. Returns the stored balance.
std::int32_t change_balance(wb::World& world, std::string_view key, std::int64_t delta);

// Stores the active scene as cleared: "unlocklevel" becomes its build number unless a
// higher level was cleared before. Progress only grows: clearing an early level again never
// locks the levels that the later clears opened.
void record_cleared_level(wb::World& world);

// The clear event of a won level: +50 "coins" and the level stored as cleared
// (record_cleared_level).
void clear_event(wb::World& world);

}  // namespace game
