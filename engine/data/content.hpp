#pragma once
// A content folder: the build list, scenes, templates and assets, read once.
//
//   wb::AssetKinds kinds;                       // app::register_all_assets(kinds, registry)
//   auto content = wb::Content::open(dir, registry, kinds);
//   for (const wb::LoadError& e : content->errors()) print(e.text());
//   content->install(world);                    // fills world.build_list()
//   world.load_scene(0);
//
// Opening reads build.yaml and every scene it lists, with the templates and assets those
// use; each file is parsed once and kept in its parsed form, so loading a scene at run time
// only creates objects. A scene whose file has errors is still in the build list but builds
// nothing (the world logs that it could not be built). check() additionally reads every
// other file under the folder. A folder opened with a CheckRecordSettings and found
// unchanged since its last clean check is the exception: its scenes are parsed as they are
// first loaded. Nothing here throws.
//
// Lifetime and thread: open() copies the type registry and the asset kinds, so they need not
// outlive the Content. A Content is used from one thread at a time (the main thread in the
// game); the assets and templates it hands out are immutable and may be kept after it goes.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene.hpp"
#include "engine/core/type_info.hpp"
#include "engine/data/assets.hpp"
#include "engine/data/errors.hpp"

namespace wb {

class World;

// The files of a content folder: on disk, or in memory for tests and the fuzzer.
class ContentFiles {
 public:
  virtual ~ContentFiles() = default;
  // The file at a path relative to the folder ("scenes/menu.yaml"); nullopt when there is
  // none or the path would leave the folder.
  virtual std::optional<std::string> read(const std::string& path) const = 0;
  // Every file's relative path, sorted ('/' separated; hidden files left out).
  virtual std::vector<std::string> list() const = 0;
  // True when the path resolves (through symbolic links) to somewhere outside the folder;
  // read() refuses such a file without reading it.
  virtual bool leads_outside(const std::string& path) const {
    (void)path;
    return false;
  }

  static std::unique_ptr<ContentFiles> folder(std::filesystem::path root);
  static std::unique_ptr<ContentFiles> memory(std::map<std::string, std::string> files);
};

struct BuildEntry {
  int build_number = 0;
  std::string name;
  std::string file;  // "scenes/menu.yaml"
  bool ok = false;   // the scene file read without errors
};

// Where a content folder keeps the record of its last clean check
// (engine/data/checked_record.hpp), and what names the program that checks it: any other
// build of the program checks afresh. An empty folder or stamp keeps no record.
struct CheckRecordSettings {
  std::filesystem::path folder;
  std::string program_stamp;
};

class Content {
 public:
  static std::unique_ptr<Content> open(const std::filesystem::path& folder,
                                       const TypeRegistry& types, const AssetKinds& kinds);
  // Opens the folder as above, reading every file once and hashing it. When the hashes and
  // the program match the record of the last clean check, the folder is taken as checked:
  // check() reads nothing more and each scene is read (and checked as it is) when first
  // loaded, from the very text that was hashed: its document is rebuilt from the compact
  // form the clean check kept (engine/data/document_form.hpp), or parsed when there is no
  // usable one. Any other start reads and checks as above, and a check() that finds no
  // error writes the record and the forms.
  static std::unique_ptr<Content> open(const std::filesystem::path& folder,
                                       const TypeRegistry& types, const AssetKinds& kinds,
                                       const CheckRecordSettings& record);
  static std::unique_ptr<Content> open(std::unique_ptr<ContentFiles> files,
                                       const TypeRegistry& types, const AssetKinds& kinds);
  ~Content();
  Content(const Content&) = delete;
  Content& operator=(const Content&) = delete;

  // Every error of every file read so far, by file, then line and column.
  std::vector<LoadError> errors() const;
  bool ok() const;

  const std::vector<BuildEntry>& build_list() const;
  // Adds every scene of the build list to the world's build list (replacing entries with
  // the same build number). The entries keep what they need; the Content may go first.
  void install(World& world) const;

  // Reads every file under the folder (build list, scenes, templates, assets of every
  // registered kind, and any other .yaml file for its syntax) and returns all errors.
  std::vector<LoadError> check();
  // True when the folder matched the record of its last clean check (the open above).
  bool checked_before() const;
  // How many documents were rebuilt from the checked forms kept with the record instead of
  // parsed (engine/data/document_form.hpp); 0 unless checked_before().
  std::size_t rebuilt_documents() const;

  // The asset at a content path ("materials/skin_2", "templates/blood"), loaded once;
  // nullptr when there is none or its file has errors (then errors() lists them).
  AssetPtr asset(std::string_view path);
  std::shared_ptr<const Template> find_template(std::string_view path);

 private:
  class Impl;
  explicit Content(std::shared_ptr<Impl> impl);
  // Shared with the build list's entries, which parse their scenes on demand.
  std::shared_ptr<Impl> impl_;
};

}  // namespace wb
