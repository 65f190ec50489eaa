#include "engine/data/content.hpp"

#include <algorithm>
#include <array>
#include <exception>
#include <fstream>
#include <set>

#include "engine/core/world.hpp"
#include "engine/data/checked_record.hpp"
#include "engine/data/document_form.hpp"
#include "engine/data/yaml_read.hpp"
#include "engine/log/log.hpp"
#include "tree.hpp"

namespace wb {

namespace {

constexpr std::string_view kBuildFile = "build.yaml";

class FolderFiles final : public ContentFiles {
 public:
  explicit FolderFiles(std::filesystem::path root) : root_(std::move(root)) {
    std::error_code ec;
    real_root_ = std::filesystem::weakly_canonical(root_, ec);
  }

  std::optional<std::string> read(const std::string& path) const override {
    if (!is_safe_content_path(path) || leads_outside(path)) {
      return std::nullopt;
    }
    std::error_code ec;
    std::filesystem::path full = root_ / std::filesystem::path(path);
    if (!std::filesystem::is_regular_file(full, ec)) {
      return std::nullopt;
    }
    std::ifstream in(full, std::ios::binary);
    if (!in) {
      return std::nullopt;
    }
    // Read in pieces so a small file costs its own size, not the limit. One byte past the
    // limit is enough for the parser to report the file as too large.
    std::string text;
    std::array<char, 64 * 1024> piece;
    while (text.size() <= kMaxFileBytes) {
      in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
      const auto got = static_cast<std::size_t>(in.gcount());
      if (got == 0) {
        break;
      }
      text.append(piece.data(), std::min(got, kMaxFileBytes + 1 - text.size()));
    }
    return text;
  }

  std::vector<std::string> list() const override {
    std::vector<std::string> out;
    std::error_code ec;
    auto it = std::filesystem::recursive_directory_iterator(
        root_, std::filesystem::directory_options::skip_permission_denied, ec);
    for (; !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      const std::string leaf = it->path().filename().string();
      if (!leaf.empty() && leaf.front() == '.') {
        if (it->is_directory(ec)) {
          it.disable_recursion_pending();
        }
        continue;
      }
      // A file is named by its own path in the folder, a link too (relative() would resolve
      // the link and name its target), so that check reads or refuses it like any other.
      std::error_code type_ec;
      if (std::filesystem::is_regular_file(it->path(), type_ec) || it->is_symlink(type_ec)) {
        out.push_back(it->path().lexically_relative(root_).generic_string());
      }
    }
    std::sort(out.begin(), out.end());
    return out;
  }

  bool leads_outside(const std::string& path) const override {
    // A link (of the file or of a folder on its way) may point anywhere on the machine; only
    // what resolves inside the content folder is content.
    std::error_code ec;
    const std::filesystem::path real =
        std::filesystem::weakly_canonical(root_ / std::filesystem::path(path), ec);
    if (ec) {
      return true;
    }
    auto [root_end, real_at] =
        std::mismatch(real_root_.begin(), real_root_.end(), real.begin(), real.end());
    return root_end != real_root_.end();
  }

 private:
  std::filesystem::path root_;
  std::filesystem::path real_root_;
};

class MemoryFiles final : public ContentFiles {
 public:
  explicit MemoryFiles(std::map<std::string, std::string> files) : files_(std::move(files)) {}
  std::optional<std::string> read(const std::string& path) const override {
    auto it = files_.find(path);
    if (it == files_.end()) {
      return std::nullopt;
    }
    return it->second;
  }
  std::vector<std::string> list() const override {
    std::vector<std::string> out;
    // The map is ordered by path, so the result is already sorted.
    for (const auto& [path, text] : files_) {
      out.push_back(path);
    }
    return out;
  }

 private:
  std::map<std::string, std::string> files_;
};

// The files of a folder as they were read once at opening: what was hashed is what is
// parsed, however the folder changes meanwhile. A path outside the listing (a hidden file) is
// read from the folder and noted, as no record covers it.
class SnapshotFiles final : public ContentFiles {
 public:
  explicit SnapshotFiles(std::unique_ptr<ContentFiles> folder) : folder_(std::move(folder)) {
    listed_ = folder_->list();
    for (const std::string& path : listed_) {
      std::optional<std::string> text = folder_->read(path);
      // A file that cannot be read (a link out of the folder) is recorded as such.
      hashes_[path] = text ? fnv1a(*text) : 0;
      if (text) {
        texts_.emplace(path, std::move(*text));
      }
    }
  }
  std::optional<std::string> read(const std::string& path) const override {
    if (released_) {
      return folder_->read(path);
    }
    if (auto it = texts_.find(path); it != texts_.end()) {
      return it->second;
    }
    if (hashes_.count(path)) {
      return std::nullopt;
    }
    std::optional<std::string> text = folder_->read(path);
    unrecorded_reads_ = unrecorded_reads_ || text.has_value();
    return text;
  }
  std::vector<std::string> list() const override { return listed_; }
  bool leads_outside(const std::string& path) const override {
    return folder_->leads_outside(path);
  }

  // Every file has been parsed (a full check): the texts are not needed any more, and a
  // later read goes to the folder as it would without a snapshot.
  void release() {
    texts_.clear();
    released_ = true;
  }

  bool released() const { return released_; }
  const std::map<std::string, std::uint64_t>& hashes() const { return hashes_; }
  // A file outside the listing was read: the record would not cover everything checked.
  bool read_unrecorded() const { return unrecorded_reads_; }

 private:
  std::unique_ptr<ContentFiles> folder_;
  std::vector<std::string> listed_;
  std::map<std::string, std::string> texts_;
  std::map<std::string, std::uint64_t> hashes_;
  mutable bool unrecorded_reads_ = false;
  bool released_ = false;
};

// What the checks are made of on the program's side: every type's fields and operations and
// every asset kind. Folded into the record's program hash, so that a build with other types
// checks afresh even where the program's own stamp cannot tell builds apart.
std::uint64_t checks_fingerprint(const TypeRegistry& types, const AssetKinds& kinds) {
  std::string all;
  for (const TypeInfo* type : types.all()) {
    all += type->name() + "{";
    for (const FieldInfo& field : type->fields()) {
      all += field.name + ":" + field.type.describe() + (field.read_only ? "!" : "") + ";";
    }
    for (const OperationInfo& op : type->operations()) {
      all += op.name + (op.takes_int ? "(i)" : "()") + ";";
    }
    all += "}";
  }
  for (const AssetKinds::Kind& kind : kinds.all()) {
    all += kind.kind + "@" + kind.folder + ";";
  }
  return fnv1a(all);
}

bool ends_with(std::string_view s, std::string_view suffix) {
  // The length test comes first because the subtraction is unsigned and would wrap for a string
  // shorter than the suffix.
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

std::string known_folders(const AssetKinds& kinds) {
  std::string out;
  for (const AssetKinds::Kind& k : kinds.all()) {
    out += (out.empty() ? "" : ", ") + k.folder;
  }
  return out;
}

}  // namespace

std::unique_ptr<ContentFiles> ContentFiles::folder(std::filesystem::path root) {
  return std::make_unique<FolderFiles>(std::move(root));
}

std::unique_ptr<ContentFiles> ContentFiles::memory(std::map<std::string, std::string> files) {
  return std::make_unique<MemoryFiles>(std::move(files));
}

class Content::Impl final : public data::AssetSource {
 public:
  Impl(std::unique_ptr<ContentFiles> files, const TypeRegistry& types, const AssetKinds& kinds)
      : files_(std::move(files)), types_(types), kinds_(kinds) {}

  std::unique_ptr<ContentFiles> files_;
  TypeRegistry types_;
  AssetKinds kinds_;

  // Errors by file, for every file read so far.
  std::map<std::string, std::vector<LoadError>> file_errors_;
  struct AssetState {
    AssetPtr asset;
    bool loading = false;
    bool done = false;
  };
  std::map<std::string, AssetState, std::less<>> assets_;
  std::map<std::string, std::shared_ptr<const data::Tree>, std::less<>> scenes_;
  std::set<std::string, std::less<>> scene_failed_;
  std::vector<BuildEntry> build_list_;
  int nesting_ = 0;
  // With a record: the snapshot of the folder (owned by files_), where the record lives,
  // the record this start would write, and whether the folder matched the stored one.
  SnapshotFiles* snapshot_ = nullptr;
  CacheFolder cache_;
  CheckedRecord record_;
  bool checked_before_ = false;
  // The forms of the documents parsed while checking, by text hash: stored with the record
  // when the check finds nothing.
  std::map<std::uint64_t, std::string> new_forms_;
  std::size_t rebuilt_ = 0;

  ErrorSink sink_for(const std::string& file) {
    // Indexing creates the file's entry even if no error follows, and check_all() takes that entry
    // as a sign that the file was handled. The sink keeps a pointer to the list, which stays valid
    // while nested loads add other files because map nodes do not move.
    return ErrorSink(file, file_errors_[file],
                     [this](const std::string& path) { return files_->read(path); });
  }

  // What stands in place of a file that could not be read. A link leading outside the
  // folder is named as such, and nothing of what it points to is read or shown.
  std::string not_found(const std::string& file) const {
    return files_->leads_outside(file) ? "a link that leads outside the content folder"
                                       : "no such file";
  }

  // Reads a file's text, reporting a missing file in the file itself.
  std::optional<std::string> read_text(const std::string& file, ErrorSink& errors) {
    std::optional<std::string> text = files_->read(file);
    if (!text) {
      errors.error(1, 1, "expected a file " + file + ", found " + not_found(file));
    }
    return text;
  }

  // The key of a file's form: only a file of the snapshot has one, by the hash of the very
  // text that was read.
  std::optional<FormKey> form_key(const std::string& file, const std::string& text) const {
    if (!snapshot_ || snapshot_->released()) {
      return std::nullopt;
    }
    const auto it = snapshot_->hashes().find(file);
    if (it == snapshot_->hashes().end()) {
      return std::nullopt;
    }
    return FormKey{record_.program, it->second, text.size()};
  }

  // A file's document: rebuilt from its stored form in a folder checked before (`rebuilt`
  // says so), parsed otherwise or when `read_stored` is false. A document parsed while
  // checking leaves its form to be stored with the record; one parsed in a folder checked
  // before (its form was missing, damaged or wrong) is stored at once, as the record
  // covers it.
  std::optional<YamlDocument> document(const std::string& file, const std::string& text,
                                       ErrorSink& errors, bool* rebuilt = nullptr,
                                       bool read_stored = true) {
    const std::optional<FormKey> key = form_key(file, text);
    if (key && read_stored && checked_before_) {
      if (std::optional<std::string> form = read_form(cache_, *key)) {
        if (std::optional<YamlDocument> root = decode_document(*form, *key)) {
          ++rebuilt_;
          if (rebuilt) {
            *rebuilt = true;
          }
          return root;
        }
      }
    }
    std::optional<YamlDocument> root = parse_yaml(text, errors);
    if (root && key) {
      if (std::optional<std::string> form = encode_document(root->root(), *key)) {
        if (!checked_before_) {
          new_forms_[key->text_hash] = std::move(*form);
        } else {
          cache_.keep(form_name(key->text_hash), *form);  // a failure is the cache's to say
        }
      }
    }
    return root;
  }

  // Runs `use` on a file's document. A document rebuilt from its form has no positions, so
  // when `use` reports errors in it, they are dropped and found again in the parsed text.
  template <typename Use>
  void with_document(const std::string& file, const std::string& text, Use&& use) {
    std::vector<LoadError>& list = file_errors_[file];
    const std::size_t before = list.size();
    bool rebuilt = false;
    {
      ErrorSink errors = sink_for(file);
      std::optional<YamlDocument> root = document(file, text, errors, &rebuilt);
      if (!root) {
        return;
      }
      use(root->root(), errors);
      if (!rebuilt || errors.count() == 0) {
        return;
      }
    }
    file_errors_[file].resize(before);
    --rebuilt_;  // used after all from its text
    ErrorSink errors = sink_for(file);
    if (std::optional<YamlDocument> root = document(file, text, errors, nullptr, false)) {
      use(root->root(), errors);
    }
  }

  AssetPtr load(std::string_view path, std::string_view kind, ErrorSink& errors,
                const YamlNode& at) override {
    std::size_t slash = path.find('/');
    if (!is_safe_content_path(path) || slash == std::string_view::npos ||
        ends_with(path, ".yaml")) {
      errors.error(at.mark(), "expected an asset path such as " +
                                  std::string(kind.empty() ? "folder" : kind) + "s/name, found '" +
                                  std::string(path) + "'");
      return nullptr;
    }
    const AssetKinds::Kind* k = kinds_.find_folder(path.substr(0, slash));
    if (!k) {
      errors.error(at.mark(), "expected an asset in a known folder (" + known_folders(kinds_) +
                                  "), found '" + std::string(path) + "'");
      return nullptr;
    }
    if (!kind.empty() && k->kind != kind) {
      errors.error(at.mark(), "expected a " + std::string(kind) + " asset, found the " + k->kind +
                                  " asset '" + std::string(path) + "'");
      return nullptr;
    }
    auto it = assets_.find(path);
    if (it == assets_.end()) {
      it = assets_.emplace(std::string(path), AssetState{}).first;
    }
    if (it->second.loading) {
      errors.error(at.mark(), "expected an asset that does not contain itself, found '" +
                                  std::string(path) + "' inside itself");
      return nullptr;
    }
    const std::string file = std::string(path) + ".yaml";
    if (!it->second.done) {
      const std::optional<std::string> text = files_->read(file);
      if (!text) {
        errors.error(at.mark(), "expected an asset file " + file + ", found " + not_found(file));
        return nullptr;
      }
      if (nesting_ >= data::kMaxTemplateNesting) {
        errors.error(at.mark(), "expected assets nested at most " +
                                    std::to_string(data::kMaxTemplateNesting) +
                                    " deep, found deeper nesting");
        return nullptr;
      }
      it->second.loading = true;
      ++nesting_;
      AssetPtr asset = load_file(*k, std::string(path), file, *text);
      --nesting_;
      // The map may have grown while loading; its nodes stay put.
      it->second.loading = false;
      it->second.done = true;
      it->second.asset = std::move(asset);
    }
    if (!it->second.asset) {
      errors.error(at.mark(), "expected a usable " + k->kind + " asset '" + std::string(path) +
                                  "', found errors in " + file);
    }
    return it->second.asset;
  }

  // Makes the asset from its file's text.
  AssetPtr load_file(const AssetKinds::Kind& kind, const std::string& path, const std::string& file,
                     const std::string& text) {
    std::shared_ptr<Asset> made;
    with_document(file, text, [&](const YamlNode& root, ErrorSink& errors) {
      made = make_asset(kind, path, root, errors);
    });
    if (made) {
      made->set_path(path);
    }
    return made;
  }

  // The asset a loader makes of a document; nullptr when it reports errors.
  std::shared_ptr<Asset> make_asset(const AssetKinds::Kind& kind, const std::string& path,
                                    const YamlNode& root, ErrorSink& errors) {
    std::shared_ptr<Asset> made;
    if (!kind.loader) {
      auto tree = std::make_shared<data::Tree>(data::parse_template(root, types_, *this, errors));
      made = std::make_shared<data::FileTemplate>(std::move(tree));
    } else {
      try {
        AssetPtr loaded = kind.loader(root, path, errors);
        // Loaders make their assets; the path is ours to set before others see it.
        made = std::const_pointer_cast<Asset>(loaded);
      } catch (const std::exception& e) {
        errors.error(1, 1, "expected a readable " + kind.kind + ", found " + e.what());
      } catch (...) {
        errors.error(1, 1, "expected a readable " + kind.kind + ", found a loader failure");
      }
    }
    if (!made || errors.count() > 0) {
      if (made == nullptr && errors.count() == 0) {
        errors.error(1, 1, "expected a " + kind.kind + ", found nothing the loader could use");
      }
      return nullptr;
    }
    return made;
  }

  // The parsed scene, or nullptr when its file has errors. `text`, when given, is the file's
  // text already read by the caller.
  std::shared_ptr<const data::Tree> scene(const std::string& file,
                                          const std::string* text = nullptr) {
    if (auto it = scenes_.find(file); it != scenes_.end()) {
      return it->second;
    }
    if (scene_failed_.count(file)) {
      return nullptr;
    }
    std::shared_ptr<const data::Tree> tree;
    std::optional<std::string> read;
    if (!text) {
      ErrorSink errors = sink_for(file);
      read = read_text(file, errors);
      text = read ? &*read : nullptr;
    }
    if (text) {
      with_document(file, *text, [&](const YamlNode& root, ErrorSink& errors) {
        tree = std::make_shared<const data::Tree>(data::parse_scene(root, types_, *this, errors));
        if (errors.count() > 0) {
          tree = nullptr;
        }
      });
    }
    if (!tree) {
      scene_failed_.insert(file);
      return nullptr;
    }
    scenes_.emplace(file, tree);
    return tree;
  }

  void read_build_list() {
    const std::string file(kBuildFile);
    ErrorSink errors = sink_for(file);
    std::optional<std::string> text = files_->read(file);
    if (!text) {
      errors.error(1, 1, "expected the build list build.yaml, found no such file");
      return;
    }
    with_document(file, *text, [this](const YamlNode& root, ErrorSink& sink) {
      build_list_.clear();  // read again when a rebuilt document had errors
      read_build_entries(root, sink);
    });
  }

  void read_build_entries(const YamlNode& root, ErrorSink& errors) {
    MapReader m(root, errors, {"scenes"}, "a build list (a mapping with scenes)");
    if (!m.valid()) {
      return;
    }
    const YamlNode* scenes = m.get("scenes");
    if (!scenes || !scenes->is_list()) {
      if (scenes) {
        expected(errors, *scenes, "a list of scenes {build, name, file}");
      } else {
        errors.error(root.mark(), "expected a build list with scenes, found none");
      }
      return;
    }
    for (const YamlNode s : scenes->items()) {
      MapReader e(s, errors, {"build", "name", "file"}, "a scene entry {build, name, file}");
      if (!e.valid()) {
        continue;
      }
      const YamlNode* build = e.get("build");
      const YamlNode* name = e.get("name");
      const YamlNode* path = e.get("file");
      if (!build || !name || !path) {
        errors.error(s.mark(),
                     std::string("expected a scene entry with build, name and file, found ") +
                         "no " +
                         (!build  ? "build"
                          : !name ? "name"
                                  : "file"));
        continue;
      }
      std::optional<std::int64_t> number = read_integer(*build, errors, 0, 9999);
      std::optional<std::string> scene_name = read_string(*name, errors);
      std::optional<std::string> scene_file = read_string(*path, errors);
      if (!number || !scene_name || !scene_file) {
        continue;
      }
      bool clash = false;
      for (const BuildEntry& other : build_list_) {
        if (other.build_number == *number) {
          errors.error(build->mark(), "expected each build number once, found " +
                                          std::to_string(*number) + " again");
          clash = true;
        } else if (other.name == *scene_name) {
          errors.error(name->mark(),
                       "expected each scene name once, found '" + *scene_name + "' again");
          clash = true;
        }
      }
      if (clash) {
        continue;
      }
      if (!is_safe_content_path(*scene_file) || !ends_with(*scene_file, ".yaml")) {
        expected(errors, *path, "a scene file such as scenes/name.yaml");
        continue;
      }
      const std::optional<std::string> scene_text = files_->read(*scene_file);
      if (!scene_text) {
        if (files_->leads_outside(*scene_file)) {
          errors.error(path->mark(),
                       "expected a scene file inside the content folder, found a "
                       "link that leads outside it");
        } else {
          expected(errors, *path, "an existing scene file");
        }
        continue;
      }
      BuildEntry entry{static_cast<int>(*number), *scene_name, *scene_file, false};
      // A folder checked before parses each scene when it is first loaded.
      entry.ok = checked_before_ || scene(*scene_file, &*scene_text) != nullptr;
      build_list_.push_back(std::move(entry));
    }
  }

  std::vector<LoadError> errors() const {
    std::vector<LoadError> out;
    for (const auto& [file, list] : file_errors_) {
      std::vector<LoadError> sorted = list;
      // Errors arrive in the order they were found, not by position. The stable sort keeps that
      // order for errors at the same place, and the map already orders the files.
      std::stable_sort(sorted.begin(), sorted.end(), [](const LoadError& a, const LoadError& b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
      });
      out.insert(out.end(), sorted.begin(), sorted.end());
    }
    return out;
  }

  // Keeps the record of a check that found nothing, so the next start with the same files
  // and program need not check again.
  void record_clean_check() {
    if (!snapshot_ || checked_before_ || snapshot_->read_unrecorded()) {
      return;
    }
    for (const auto& [path, hash] : record_.files) {
      if (path.find_first_of("\r\n") != std::string::npos) {
        return;  // a path the record's lines cannot hold
      }
    }
    // The forms first: a start that believes the record finds them, and rebuilds the
    // documents it loads instead of parsing them. Only the forms of changed files are
    // written: the others are there already, byte for byte.
    std::set<std::uint64_t> kept;
    for (const auto& [hash, form] : new_forms_) {
      if (cache_.keep(form_name(hash), form)) {
        kept.insert(hash);
      }
    }
    new_forms_.clear();
    if (cache_.given_up()) {
      return;  // the folder cannot be written: the forms and record already there stay
    }
    remove_forms_except(cache_, kept);
    cache_.keep(std::string(kCheckedRecordName), encode_checked_record(record_));
  }

  void check_all() {
    const std::vector<std::string> listed = files_->list();  // sorted
    for (const std::string& file : listed) {
      if (file == kBuildFile || !ends_with(file, ".yaml")) {
        continue;
      }
      if (files_->leads_outside(file)) {
        ErrorSink errors = sink_for(file);
        errors.error(1, 1,
                     "expected a file inside the content folder, found a link that leads "
                     "outside it");
        continue;
      }
      std::size_t slash = file.find('/');
      std::string folder = slash == std::string::npos ? std::string() : file.substr(0, slash);
      if (folder == "scenes") {
        scene(file);
      } else if (kinds_.find_folder(folder) && is_safe_content_path(file)) {
        // The asset file's own errors are recorded under it; the note for the one asking
        // is not needed here.
        std::vector<LoadError> ignored;
        ErrorSink asking("", ignored);
        load(std::string_view(file).substr(0, file.size() - 5), {}, asking, YamlNode());
      } else if (!file_errors_.count(file)) {
        ErrorSink errors = sink_for(file);
        if (std::optional<std::string> text = read_text(file, errors)) {
          document(file, *text, errors);
        }
      }
    }
    // A required file that is not there at all (one that is there was checked above).
    for (const std::string& path : kinds_.required()) {
      const std::string file = path + ".yaml";
      if (!std::binary_search(listed.begin(), listed.end(), file)) {
        sink_for(file).error(1, 1, "expected a file " + file + ", found no such file");
      }
    }
  }
};

Content::Content(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}
Content::~Content() = default;

std::unique_ptr<Content> Content::open(const std::filesystem::path& folder,
                                       const TypeRegistry& types, const AssetKinds& kinds) {
  return open(ContentFiles::folder(folder), types, kinds);
}

std::unique_ptr<Content> Content::open(const std::filesystem::path& folder,
                                       const TypeRegistry& types, const AssetKinds& kinds,
                                       const CheckRecordSettings& record) {
  if (record.folder.empty() || record.program_stamp.empty()) {
    return open(folder, types, kinds);
  }
  auto snapshot = std::make_unique<SnapshotFiles>(ContentFiles::folder(folder));
  SnapshotFiles* files = snapshot.get();
  auto impl = std::make_shared<Impl>(std::move(snapshot), types, kinds);
  impl->snapshot_ = files;
  impl->cache_ = CacheFolder(record.folder, "record and forms of the content check");
  impl->record_.program = fnv1a(record.program_stamp, checks_fingerprint(types, kinds));
  impl->record_.files = files->hashes();
  const std::optional<std::string> text =
      impl->cache_.read(std::string(kCheckedRecordName), kMaxCheckedRecordBytes);
  if (std::optional<CheckedRecord> stored = text ? decode_checked_record(*text) : std::nullopt) {
    impl->checked_before_ = stored->program == impl->record_.program &&
                            stored->files == impl->record_.files &&
                            stored->folder_hash() == impl->record_.folder_hash();
  }
  std::unique_ptr<Content> content(new Content(std::move(impl)));
  content->impl_->read_build_list();
  return content;
}

std::unique_ptr<Content> Content::open(std::unique_ptr<ContentFiles> files,
                                       const TypeRegistry& types, const AssetKinds& kinds) {
  std::unique_ptr<Content> content(
      new Content(std::make_shared<Impl>(std::move(files), types, kinds)));
  content->impl_->read_build_list();
  return content;
}

std::vector<LoadError> Content::errors() const {
  return impl_->errors();
}

bool Content::ok() const {
  for (const auto& [file, list] : impl_->file_errors_) {
    // Files that read without errors have entries too, so the lists must be examined, not just the
    // map's size.
    if (!list.empty()) {
      return false;
    }
  }
  return true;
}

const std::vector<BuildEntry>& Content::build_list() const {
  return impl_->build_list_;
}

void Content::install(World& world) const {
  for (const BuildEntry& entry : impl_->build_list_) {
    std::shared_ptr<Impl> impl = impl_;
    std::string file = entry.file;
    world.build_list().add({entry.build_number, entry.name, [impl, file](World& w) {
                              // Parsed at opening, or now for a folder checked before.
                              std::shared_ptr<const data::Tree> tree = impl->scene(file);
                              if (!tree) {
                                // Listed at opening unless the folder was checked before:
                                // then they come to light now, and the run must hear them.
                                for (const LoadError& e : impl->file_errors_[file]) {
                                  if (impl->checked_before_) {
                                    log_error("{}", e.text());
                                  }
                                  w.report_scene_error(e.text());
                                }
                                log_error("scene file {} has errors; nothing was built", file);
                                return false;
                              }
                              data::build_tree(*tree, w);
                              return true;
                            }});
  }
}

std::vector<LoadError> Content::check() {
  if (!impl_->checked_before_) {
    impl_->check_all();
    if (impl_->errors().empty()) {
      impl_->record_clean_check();
    }
    if (impl_->snapshot_) {
      impl_->snapshot_->release();
    }
    impl_->new_forms_.clear();
  }
  return impl_->errors();
}

bool Content::checked_before() const {
  return impl_->checked_before_;
}

std::size_t Content::rebuilt_documents() const {
  return impl_->rebuilt_;
}

AssetPtr Content::asset(std::string_view path) {
  std::vector<LoadError> ignored;
  ErrorSink asking("", ignored);
  return impl_->load(path, {}, asking, YamlNode());
}

std::shared_ptr<const Template> Content::find_template(std::string_view path) {
  // The cast gives nullptr both for a failed load and for an asset of another kind.
  return std::dynamic_pointer_cast<const Template>(asset(path));
}

}  // namespace wb
