/*
 * Wraps the world's preference store with reads and writes that tolerate its absence, and builds
 * the balance and level-clear rules on them. Writes here do not flush to disk; that is the
 * separate save().
 */
#include "game/state/progress.hpp"

#include <string>

#include "engine/core/saturate.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/preferences.hpp"
#include "game/state/keys.hpp"
#include "game/state/sounds.hpp"

namespace game {

std::string unlock_key(std::int32_t skin_index) {
  return std::string(keys::unlock) + std::to_string(skin_index);
}

wb::Preferences* preferences(wb::World& world) {
  return world.system<wb::Preferences>();
}

const wb::Preferences* preferences(const wb::World& world) {
  return world.system<wb::Preferences>();
}

std::int32_t read_int(const wb::World& world, std::string_view key) {
  const wb::Preferences* prefs = preferences(world);
  return prefs ? prefs->get_int(key) : 0;
}

void write_int(wb::World& world, std::string_view key, std::int32_t value) {
  if (wb::Preferences* prefs = preferences(world)) {
    prefs->set_int(key, value);
  }
}

void save(wb::World& world) {
  if (wb::Preferences* prefs = preferences(world)) {
    prefs->save();
  }
}

std::int32_t change_balance(wb::World& world, std::string_view key, std::int64_t delta) {
  const std::int32_t before = read_int(world, key);
  // With 2147483620 stored, adding 50 gives 2147483647, not a negative number.
  const std::int32_t result = wb::step_within(before, delta);
  write_int(world, key, result);
  // Spending sounds as well as earning; a change of 0, or a reward at the limit, is silent.
  if (key == keys::coins && result != before) {
    play_sound(world, sounds::coin);
  }
  return result;
}

void record_cleared_level(wb::World& world) {
  const std::int32_t cleared = world.active_scene().build_number;
  // Replaying level 3 with 5 stored leaves 5.
  if (cleared > read_int(world, keys::unlocklevel)) {
    write_int(world, keys::unlocklevel, cleared);
  }
}

void clear_event(wb::World& world) {
  // Paid on every clear, including a level cleared before.
  change_balance(world, keys::coins, kClearReward);
  record_cleared_level(world);
}

}  // namespace game
