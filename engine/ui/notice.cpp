/*
 * Times a shown message and hides its object when the time is up. Enabling restarts the count and
 * may copy the spot's placement, each frame adds to the count, and hiding deactivates the object,
 * so the next showing starts afresh.
 */
#include "engine/ui/notice.hpp"

#include "engine/core/describe.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/layout.hpp"

namespace wb {

const TypeInfo& Notice::static_type() {
  static const TypeInfo info = describe<Notice>("Notice")
                                   .field("seconds", &Notice::seconds)
                                   .field("at_spot", &Notice::at_spot)
                                   .op("hide", &Notice::hide)
                                   .build();
  return info;
}

const TypeInfo& NoticeSpot::static_type() {
  static const TypeInfo info = describe<NoticeSpot>("NoticeSpot").build();
  return info;
}

void Notice::hide() {
  object().set_active(false);
}

void Notice::on_enable() {
  shown_for_ = 0.0f;
  if (!at_spot) {
    return;
  }
  const NoticeSpot* spot = world().find<NoticeSpot>();
  const UiRect* place = spot ? spot->object().get<UiRect>() : nullptr;
  UiRect* own = object().get<UiRect>();
  // With no spot, or no UiRect on either object, the notice keeps the placement it has.
  if (place && own) {
    own->anchor_min = place->anchor_min;
    own->anchor_max = place->anchor_max;
    own->pivot = place->pivot;
    own->position = place->position;
    own->size = place->size;
    // Empty portrait values are copied too, clearing those left from an earlier spot.
    own->portrait_anchor_min = place->portrait_anchor_min;
    own->portrait_anchor_max = place->portrait_anchor_max;
    own->portrait_pivot = place->portrait_pivot;
    own->portrait_position = place->portrait_position;
    own->portrait_size = place->portrait_size;
  }
}

void Notice::on_frame() {
  shown_for_ += world().time().real_frame_time();
  // Zero or a negative time never hides it.
  if (seconds > 0.0f && shown_for_ >= seconds) {
    hide();
  }
}

}  // namespace wb
