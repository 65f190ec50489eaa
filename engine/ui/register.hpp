#pragma once

#include "engine/core/type_info.hpp"

namespace wb {

// Adds "Canvas", "UiRect", "Image", "Text", "Button", "PointerEvents", "Notice" and "NoticeSpot".
void register_ui_types(TypeRegistry& registry);

}  // namespace wb
