/*
 * Writes the integer stored under a key into a text element each frame, holding no copy of the
 * number in between. Start settles which text to use and then runs one frame step itself, so the
 * text is filled without waiting for the first frame.
 */
#include "game/combat/StoredNumberLabel.hpp"

#include <string>

#include "engine/core/describe.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/elements.hpp"
#include "game/state/progress.hpp"

namespace game {

const wb::TypeInfo& StoredNumberLabel::static_type() {
  static const wb::TypeInfo info = wb::describe<StoredNumberLabel>("StoredNumberLabel")
                                       .field("key", &StoredNumberLabel::key)
                                       .field("label", &StoredNumberLabel::label)
                                       .build();
  return info;
}

void StoredNumberLabel::on_start() {
  if (label.empty()) {
    label = object().get<wb::Text>();
  }
  on_frame();
}

void StoredNumberLabel::on_frame() {
  if (key.empty()) {
    return;
  }
  if (wb::Text* text = label.get()) {
    text->set_text(std::to_string(read_int(world(), key)));
  }
}

}  // namespace game
