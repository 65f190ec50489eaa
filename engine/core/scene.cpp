/*
 * Keeps the build list as a flat vector searched front to back, holding one entry per build
 * number; names may repeat, and the first match wins.
 */
#include "engine/core/scene.hpp"

namespace wb {

void BuildList::add(SceneEntry entry) {
  for (SceneEntry& e : entries_) {
    if (e.build_number == entry.build_number) {
      e = std::move(entry);
      return;
    }
  }
  entries_.push_back(std::move(entry));
}

const SceneEntry* BuildList::find(int build_number) const {
  for (const SceneEntry& e : entries_) {
    if (e.build_number == build_number) {
      // Points into entries_, so a later add() can invalidate it.
      return &e;
    }
  }
  return nullptr;
}

const SceneEntry* BuildList::find(std::string_view name) const {
  for (const SceneEntry& e : entries_) {
    if (e.name == name) {
      return &e;
    }
  }
  return nullptr;
}

}  // namespace wb
