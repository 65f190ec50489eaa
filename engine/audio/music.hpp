#pragma once
// "Music": names the loop a scene plays. When the scene starts, the world's Audio plays
// that loop (a loop that is already playing goes on, so scenes that share one do not
// restart it); an empty name stops the music. Registry field: "loop".

#include <string>

#include "engine/core/component.hpp"

namespace wb {

class Music : public Component {
  WB_TYPE(Music)
 public:
  std::string loop;

  void on_start() override;
};

}  // namespace wb
