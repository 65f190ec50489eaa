/*
 * Holds the registered asset kinds in one vector and finds them by kind name or folder name with a
 * linear scan; add() runs both scans first, so neither name appears twice.
 */
#include "engine/data/assets.hpp"

#include "engine/core/scene.hpp"

namespace wb {

AssetKinds::AssetKinds() {
  // The empty loader marks this entry as built in; add() refuses empty loaders.
  kinds_.push_back({std::string(Template::kAssetKind), "templates", {}});
}

bool AssetKinds::add(std::string kind, std::string folder, AssetLoader loader) {
  if (kind.empty() || folder.empty() || !loader || find_kind(kind) || find_folder(folder)) {
    return false;
  }
  kinds_.push_back({std::move(kind), std::move(folder), std::move(loader)});
  return true;
}

const AssetKinds::Kind* AssetKinds::find_kind(std::string_view kind) const {
  for (const Kind& k : kinds_) {
    if (k.kind == kind) {
      return &k;
    }
  }
  return nullptr;
}

const AssetKinds::Kind* AssetKinds::find_folder(std::string_view folder) const {
  for (const Kind& k : kinds_) {
    if (k.folder == folder) {
      return &k;
    }
  }
  return nullptr;
}

}  // namespace wb
