/*
 * Looks up an action's index by exact name, scanning in order; first match wins.
 */
#include "engine/input/action_map.hpp"

namespace wb {

std::optional<std::size_t> ActionMap::find(std::string_view name) const {
  for (std::size_t i = 0; i < actions_.size(); ++i) {
    if (actions_[i].name == name) {
      return i;
    }
  }
  return std::nullopt;
}

}  // namespace wb
