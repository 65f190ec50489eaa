#pragma once
// The real game for the fuzz targets: every type and asset kind registered, the repository's
// content folder read once, and for each input a fresh world with every engine system
// installed (the preference store in memory) and the content's build list in it.
//
// The content folder is $WB_CONTENT_DIR when set, else the source tree's content/ folder.

#include <memory>

#include "engine/core/world.hpp"
#include "engine/data/content.hpp"

namespace fuzz {

class RealGame {
 public:
  // The game shared by every input of the process; reading the content is the slow part.
  static RealGame& get();

  // A fresh world as the runner starts one, with no scene loaded yet.
  std::unique_ptr<wb::World> make_world() const;

  const wb::TypeRegistry& types() const { return types_; }
  wb::Content& content() { return *content_; }

 private:
  RealGame();

  wb::TypeRegistry types_;
  wb::AssetKinds kinds_;
  std::unique_ptr<wb::Content> content_;
};

}  // namespace fuzz
