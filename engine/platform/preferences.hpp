#pragma once
// The preference store: the game's persistent progress, a handful of named values in one
// SQLite file.
//
// Keys are case-sensitive strings. A key holds either a 32-bit signed integer or a real;
// a key never written (or last written as the other kind) reads 0. Reads are served from
// memory; every write goes straight through to the file.
//
// Durability. The file is a SQLite database in WAL mode with synchronous=NORMAL: each
// set_int / set_real is its own committed transaction, appended to the write-ahead log
// before the call returns. Once the call has returned, the value survives a crash or kill
// of the game process (the log is in the operating system's hands and is replayed on the
// next open). A power loss or kernel crash may lose the writes since the last save().
// save() copies the log into the database file and syncs both to disk (a truncating
// checkpoint); after it returns, everything written so far survives power loss too.
//
// Robustness. open() never fails and never throws. On open the file is checked (SQLite's
// quick check, the application id and the shape of its table). A damaged, foreign or
// unreadable file is moved aside, kept beside the new one as
// "prefs.db.corrupt-YYYYMMDDTHHMMSS" (UTC), a warning line says so, and the store starts
// empty. If no file can be used at all (the folder cannot be made, the file is locked by
// another running copy of the game), an error line says so and the values are kept in
// memory for this run only. A write that fails later is logged as an error; the value is
// still kept in memory, so the rest of the run reads what was written.
//
// Files and permissions: the folder is created with mode 0700 (folders that already exist
// are left as they are) and the file with mode 0600; SQLite gives its -wal and -shm files
// the same mode as the file.
//
// Thread: main thread only. One process uses a store file at a time.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/world.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace wb {

class Preferences : public System {
 public:
  // The store's file name inside its folder.
  static constexpr std::string_view file_name = "prefs.db";

  // Opens (or creates) the store in `data_dir`; an empty path means the user's data folder
  // (default_data_dir()). Never fails: see the robustness notes above.
  static std::unique_ptr<Preferences> open(const std::filesystem::path& data_dir);
  // A store that keeps its values in memory only (tests, tools).
  static std::unique_ptr<Preferences> open_in_memory();

  // $XDG_DATA_HOME/wildbite when XDG_DATA_HOME is an absolute path, else
  // $HOME/.local/share/wildbite (the home folder from the password database when HOME is
  // unset). Empty when neither can be found.
  static std::filesystem::path default_data_dir();

  ~Preferences() override;
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  // The stored integer, or 0 when the key was never written as an integer.
  std::int32_t get_int(std::string_view key) const;
  // Stores the value at once for all later reads, durable against a process crash when
  // the call returns (see above).
  void set_int(std::string_view key, std::int32_t value);

  // The stored real, or 0 when the key was never written as a real.
  float get_real(std::string_view key) const;
  void set_real(std::string_view key, float value);

  // True when some value is stored under the key (of either kind).
  bool has_key(std::string_view key) const;

  // Every stored key with its value as text (integers in decimal, reals with up to six
  // significant digits), in key order: what a digest of saved progress covers.
  std::vector<std::pair<std::string, std::string>> listing() const;

  // Forces everything written so far to disk (survives power loss once it returns).
  void save();

  // The store's file; empty for an in-memory store.
  const std::filesystem::path& file_path() const { return path_; }
  // True when the values live in memory only (in-memory store or the fallback of open()).
  bool in_memory() const { return db_ == nullptr; }

 private:
  struct Entry {
    bool is_real = false;
    std::int32_t int_value = 0;
    float real_value = 0.0f;
    bool stored = false;  // the file holds this value (false after a failed write)
  };

  Preferences() = default;

  // Opens, checks and loads the file at path_. False with `reason` set when the file is
  // damaged or unreadable; `busy` is set when another process holds it.
  bool try_open_file(std::string& reason, bool& busy);
  void close_file();
  void write_through(const std::string& key, Entry& entry);

  std::filesystem::path path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace wb
