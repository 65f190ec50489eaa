#pragma once
// Clip files: content/clips/<name>.yaml, asset kind "clip".
//
//   name: Goat_walk        # optional: the file's name otherwise
//   length: 1.2            # optional, seconds: the time of the last key otherwise
//   wrap: loop             # optional: loop (default) or once
//   tracks:
//     - path: Body/Tail1   # child path from the animated object; "." is the object itself
//       position: [[0, 0, 0, 0], [0.6, 0, 0.1, 0]]   # keys [time, x, y, z]
//       rotation: [[0, 0, 0, 0], [0.6, 0, 30, 0]]    # [time, x, y, z], Euler degrees
//       scale: [[0, 1, 1, 1]]
//
// Key times are seconds, not negative, in increasing order within a channel.

#include <string>

#include "engine/core/value.hpp"
#include "engine/data/errors.hpp"
#include "engine/data/yaml_document.hpp"

namespace wb {

// The loader of kind "clip" for wb::AssetKinds. `path` is the asset's path
// ("clips/goat_walk"); every problem goes to `errors`, and nullptr is returned then.
AssetPtr load_clip_asset(const YamlNode& root, const std::string& path, ErrorSink& errors);

}  // namespace wb
