#pragma once
// What the autoplayer does in each level, as a player who has read the objective would:
// the animals to defeat (in any order, nearest first) and the points to walk through, in
// order, once they are down. Level 1's animals are defeated by the prompt that shows when
// the player stands by them; the others with the bite.

#include <string>
#include <utility>
#include <vector>

namespace app {

struct LevelPlan {
  int level = 0;                              // 1 to 7
  std::vector<std::string> defeat;            // animals by path
  std::vector<std::pair<float, float>> walk;  // ground points (x, z) after them
  bool by_prompt = false;                     // level 1: tap the prompt, do not bite
};

// The plan of level 1 to 7; nullptr for any other number.
const LevelPlan* plan_of_level(int level);

inline constexpr int kLevelCount = 7;

}  // namespace app
