#pragma once
// A sound as the mixer plays it: mono samples at the mixer's rate, -1..1, and whether it is
// a loop (music) or played once (an effect). Immutable once made, so the mixer's thread and
// the game's thread may share one through a shared_ptr.

#include <string>
#include <vector>

namespace wb {

struct Sound {
  std::string name;
  std::vector<float> samples;
  bool loop = false;
};

}  // namespace wb
