#pragma once
// A folder of things the program can always make again, kept apart from saved progress: the
// record and forms of the last clean content check, the walkable meshes. On Linux it lives
// under the user's cache folder (default_cache_dir); the browser build and a phone have
// places of their own. Nothing in a cache folder is ever needed: a file that is missing,
// damaged or cannot be written only costs the time to make it again.
//
//   - A write goes to a file aside, named by the process ("x.form.part-4711"), and is
//     renamed into place, so a reader never sees half of one; a write of the bytes the file
//     already holds is not made at all.
//   - A folder that cannot be written (a full disk, no permission, a read-only medium) is
//     given up for the rest of the run after one warning line; its cache lives in memory.
//   - Files aside that a killed start left behind are removed when the folder is opened.
//
// Main thread (one owner per folder); two processes may share a folder.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace wb {

// The platform's cache folder of the game: $XDG_CACHE_HOME/wildbite, else ~/.cache/wildbite;
// empty when neither can be told (no disk cache then).
std::filesystem::path default_cache_dir();

class CacheFolder {
 public:
  // No folder: nothing is read from or kept on disk.
  CacheFolder() = default;
  // The folder `root` (made when first written), holding `what` ("walkable meshes"), the
  // name its one warning line gives. Removes the files aside of starts that are gone.
  CacheFolder(std::filesystem::path root, std::string what);

  bool on_disk() const { return !root_.empty(); }
  const std::filesystem::path& root() const { return root_; }
  // True once a write has failed: no further write is tried in this run.
  bool given_up() const { return given_up_; }

  // The file at `name` (a path relative to the folder), read only when it is a plain file
  // of at most `max_bytes`; nullopt otherwise.
  std::optional<std::string> read(const std::filesystem::path& name, std::uint64_t max_bytes) const;
  // Makes the file at `name` hold `bytes`, writing it whole unless it holds them already
  // (`unchanged` then says so). False when it could not: there is no folder, the folder was
  // given up, or this write failed (the first failure logs the folder's one warning line).
  bool keep(const std::filesystem::path& name, std::string_view bytes, bool* unchanged = nullptr);
  // Removes the file at `name`, if there is one.
  void remove(const std::filesystem::path& name);

 private:
  void give_up(const std::string& reason);

  std::filesystem::path root_;
  std::string what_;
  bool given_up_ = false;
};

}  // namespace wb
