#pragma once
// A burst: when its object starts, six rigid bodies are pushed once by `thrust` along this
// object's forward (rb[0], rb[5]), up (rb[1], rb[2]) and right (rb[3], rb[4]) directions,
// and the whole object, bodies included, is removed 4 s later. Entries after the sixth are
// left alone; a list shorter than six pushes what it has.

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handles.hpp"

namespace wb {
class Body;
}

namespace game {

class Adforcebotal : public wb::Component {
  WB_TYPE(Adforcebotal)
 public:
  // Seconds of scaled time from the burst to the removal of the object.
  static constexpr double kLifetime = 4.0;
  static constexpr std::size_t kBodies = 6;

  // Force magnitude.
  float thrust = 5.0f;
  // The six bodies to push.
  std::vector<wb::ComponentRef<wb::Body>> rb;

  void on_start() override;
};

}  // namespace game
