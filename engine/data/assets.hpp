#pragma once
// The kinds of asset a content folder holds and how each is loaded.
//
// Each kind lives in its own folder under content/ ("materials" holds kind "material") as
// one YAML file per asset; `materials/skin_2` names content/materials/skin_2.yaml. A
// module registers its kinds in app/modules.cpp (register_all_assets). Kind "template"
// (folder "templates") is built in: its files are object trees read by this module.
//
//   kinds.add("material", "materials",
//             [](const YamlNode& root, const std::string& path, wb::ErrorSink& errors)
//                 -> wb::AssetPtr { ... });
//
// A loader reports every problem to the sink (wb::expected(), wb::read_real() and the
// other helpers of yaml_read.hpp do) and returns nullptr when it cannot make the asset.
// The asset's path is set after the loader returns. A loader that throws anyway has its
// exception reported as an error at the start of the file.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/value.hpp"
#include "engine/data/errors.hpp"
#include "engine/data/yaml_document.hpp"

namespace wb {

using AssetLoader =
    std::function<AssetPtr(const YamlNode& root, const std::string& path, ErrorSink& errors)>;

class AssetKinds {
 public:
  struct Kind {
    std::string kind;
    std::string folder;
    AssetLoader loader;  // empty for the built-in "template" kind
  };

  AssetKinds();

  // Adds a kind; false (and nothing added) when the kind or the folder is taken.
  bool add(std::string kind, std::string folder, AssetLoader loader);
  // An asset every content folder must hold ("input/bindings"): a check of a folder
  // without its file reports it missing.
  void require(std::string path) { required_.push_back(std::move(path)); }
  const std::vector<std::string>& required() const { return required_; }
  const Kind* find_kind(std::string_view kind) const;
  const Kind* find_folder(std::string_view folder) const;
  const std::vector<Kind>& all() const { return kinds_; }

 private:
  std::vector<Kind> kinds_;
  std::vector<std::string> required_;
};

}  // namespace wb
