/*
 * Gives the registry the type descriptions of the map's marker and display.
 */
#include "engine/packages/minimap/register.hpp"

#include "engine/packages/minimap/minimap.hpp"

namespace wb {

void register_minimap_types(TypeRegistry& registry) {
  registry.add(MapMarker::static_type());
  registry.add(MapDisplay::static_type());
}

}  // namespace wb
