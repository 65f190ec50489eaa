#include "app/autoplay/level_plans.hpp"

#include <array>

namespace app {

namespace {

// The points to walk are the finish lines (level 3) and the way round the fence to the
// gate (level 5), read off the levels as a player sees them.
const std::array<LevelPlan, kLevelCount>& plans() {
  static const std::array<LevelPlan, kLevelCount> all = {{
      {1, {"/Rat", "/Rabbit", "/Fox"}, {}, true},
      {2, {"/Goat"}, {}, false},
      {3, {}, {{-6.0f, 46.0f}}, false},
      {4, {"/Rat1", "/Rat2", "/Rat3", "/Rat4", "/Rat5"}, {}, false},
      {5, {"/Guard"}, {{4.0f, 24.0f}, {0.0f, 34.0f}}, false},
      {6, {"/Rabbit1", "/Rabbit2", "/Deer"}, {}, false},
      {7, {"/Boar1", "/Boar2", "/Boar3", "/Boar4"}, {}, false},
  }};
  return all;
}

}  // namespace

const LevelPlan* plan_of_level(int level) {
  if (level < 1 || level > kLevelCount) {
    return nullptr;
  }
  return &plans()[static_cast<std::size_t>(level - 1)];
}

}  // namespace app
