#pragma once
// A label that shows a stored balance ("coins", "firecount") every frame, read afresh from
// the preference store, so a purchase or a reward shows on the next frame wherever the
// label is.

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/handles.hpp"

namespace wb {
class Text;
}

namespace game {

class StoredNumberLabel : public wb::Component {
  WB_TYPE(StoredNumberLabel)
 public:
  // The preference key whose value is shown; empty: the label is left to others.
  std::string key;
  // The label; empty: the Text on this object.
  wb::ComponentRef<wb::Text> label;

  void on_start() override;
  void on_frame() override;
};

}  // namespace game
