#pragma once
// The sound module's scene types: "Music".

#include "engine/core/type_info.hpp"

namespace wb {

void register_audio_types(TypeRegistry& registry);

}  // namespace wb
