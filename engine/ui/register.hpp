#pragma once

#include "engine/core/type_info.hpp"

namespace wb {

// Adds "Canvas", "UiRect", "Image", "Text", "Button" and "PointerEvents".
void register_ui_types(TypeRegistry& registry);

}  // namespace wb
