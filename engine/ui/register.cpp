#include "engine/ui/register.hpp"

#include "engine/ui/button.hpp"
#include "engine/ui/elements.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/notice.hpp"

namespace wb {

// Adds each UI component's type description to the given registry; a new UI component needs its
// own line here to be registered along with the others.
void register_ui_types(TypeRegistry& registry) {
  registry.add(Canvas::static_type());
  registry.add(UiRect::static_type());
  registry.add(Image::static_type());
  registry.add(Text::static_type());
  registry.add(Button::static_type());
  registry.add(PointerEvents::static_type());
  registry.add(Notice::static_type());
  registry.add(NoticeSpot::static_type());
}

}  // namespace wb
