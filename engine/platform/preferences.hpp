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
// before the call returns true. Once it has returned true, the value survives a crash or
// kill of the game process (the log is in the operating system's hands and is replayed on
// the next open). A power loss or kernel crash may lose the writes since the last save().
// save() copies the log into the database file and syncs both to disk (a truncating
// checkpoint); after it returns true, everything written so far survives power loss too.
// A call that returns false did not reach the file: the value is kept in memory, so the
// rest of the run reads it, and it is written as soon as the file takes writes again.
//
// Damage and trouble. open() never fails and never throws. On open the file is checked
// (SQLite's quick check, the application id, the shape of its table).
//   - Damage: a file that is not a store of ours (not a database, corrupt, a foreign
//     schema, a symbolic link in place of the file) is moved aside, kept beside the new one
//     as "prefs.db.corrupt-YYYYMMDDTHHMMSS" (UTC), a warning line says so, and the store
//     starts empty.
//   - Trouble: a file that is fine but cannot be written now (full disk, no permission, a
//     read-only folder or file system, a file held by another process) is never moved
//     aside. Its values are read (read-only if need be), play goes on in memory on top of
//     them, saving() turns false so that the game can tell the player, and the store tries
//     to write again every kRetrySeconds of real time and at every write or save.
//   - Permanent read-only: while another running copy of the game holds the data folder,
//     or when the file was written by a newer version of the game (a format version above
//     ours), the store reads the file and never writes to it in this run; a warning says
//     why and saving() stays false.
// Two copies of the game on one data folder: the first holds an advisory lock on the
// folder for its whole run; the second sees the lock, reads the stored values and runs
// read-only on top of them, so no update of the first copy is ever overwritten.
//
// Files and permissions: the folder is created with mode 0700 (folders that already exist
// are left as they are) and the file with mode 0600; SQLite gives its -wal and -shm files
// the same mode as the file. A folder reached through symbolic links (a linked home, a
// linked data folder) is used as the folder it points to; a link in place of the file
// itself is damage.
//
// Thread: main thread only.

#include <cstdint>
#include <filesystem>
#include <functional>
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
  Stage stage() const override { return Stage::services; }
  // The store's file name inside its folder.
  static constexpr std::string_view file_name = "prefs.db";
  // The format version this build writes (the file's user_version).
  static constexpr int kFormatVersion = 1;
  // How often, in seconds of real time, a store in trouble tries to write again.
  static constexpr double kRetrySeconds = 2.0;

  // Opens (or creates) the store in `data_dir`; an empty path means the user's data folder
  // (default_data_dir()). Never fails: see the notes above. `vfs` names the SQLite VFS the
  // file is reached through (nullptr: SQLite's default); tests pass one that injects I/O
  // failures.
  static std::unique_ptr<Preferences> open(const std::filesystem::path& data_dir,
                                           const char* vfs = nullptr);
  // A store that keeps its values in memory only (tests, tools). It is never in trouble.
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
  // Stores the value at once for all later reads. True when it has reached the file
  // (durable against a process crash, see above); false when it is kept in memory only.
  bool set_int(std::string_view key, std::int32_t value);

  // The stored real, or 0 when the key was never written as a real.
  float get_real(std::string_view key) const;
  bool set_real(std::string_view key, float value);

  // True when some value is stored under the key (of either kind).
  bool has_key(std::string_view key) const;

  // Every stored key with its value as text (integers in decimal, reals with up to six
  // significant digits), in key order: what a digest of saved progress covers.
  std::vector<std::pair<std::string, std::string>> listing() const;

  // Writes what is still waiting, then forces everything to disk (survives power loss
  // once it returns true). False when something is still kept in memory only.
  bool save();

  // True while everything written so far has reached the file (or, for an in-memory store,
  // always). False while the store is in trouble or read-only: the player's progress is
  // then kept for this run only, and the game shows a notice.
  bool saving() const { return saving_; }
  // Why the store cannot save right now ("the disk is full", "another copy of the game is
  // running"); empty while saving().
  const std::string& trouble() const { return trouble_; }
  // True when this run will never write the file (another copy holds the folder, or the
  // file comes from a newer version of the game).
  bool read_only() const { return permanent_read_only_; }

  // The store's file; empty for an in-memory store.
  const std::filesystem::path& file_path() const { return path_; }
  // True when no file is open for writing (in-memory store, or a store in trouble).
  bool in_memory() const { return db_ == nullptr || !writable_; }

  // Called on the main thread after each write that reached the file and after each save
  // that did: a host whose file system is a copy in memory (the browser's, kept in
  // IndexedDB) writes the copy back then, so what the store acknowledged survives the page.
  void set_written_hook(std::function<void()> hook) { written_hook_ = std::move(hook); }

  // Tries the writes that are waiting every kRetrySeconds of real time.
  void on_frame(World& world, float frame_time) override;
  // Tries the writes that are waiting now (what on_frame does when the time has come).
  bool retry();

 private:
  struct Entry {
    bool is_real = false;
    std::int32_t int_value = 0;
    float real_value = 0.0f;
    bool stored = false;  // the file holds this value (false while it waits in memory)
  };
  using Entries = std::map<std::string, Entry, std::less<>>;
  enum class Outcome { ok, damaged, trouble };

  Preferences() = default;

  // Opens, checks and loads the file at path_ for writing. `reason` says what went wrong.
  Outcome try_open_file(std::string& reason);
  // Opens the file read-only and loads its values (after trouble). False when not even
  // that works; the store then starts from nothing.
  bool try_read_only(std::string& reason);
  // Loads every value of the open file into `out`; the SQLite result code.
  int load_entries(Entries& out);
  void close_file();
  bool write_through(const std::string& key, Entry& entry);
  // A set_int / set_real after the value has changed in memory. Takes the key by value:
  // retrying may replace every entry, and with it the key's own string.
  bool write_value(std::string key);
  // Records that writing failed (`reason`) or works again; logs the change once.
  void set_trouble(std::string reason);
  void clear_trouble();
  // Puts the waiting entries on top of the values just read from the file.
  void merge_pending(Entries pending);
  bool flush_pending();
  bool all_stored() const;

  std::filesystem::path path_;
  const char* vfs_ = nullptr;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  bool memory_only_ = false;  // open_in_memory(): no file by design, never in trouble
  bool writable_ = false;
  bool permanent_read_only_ = false;
  bool saving_ = true;
  std::function<void()> written_hook_;
  std::string trouble_;
  int folder_lock_ = -1;  // descriptor of the data folder, locked while this run owns it
  double since_retry_ = 0.0;
  Entries entries_;
};

}  // namespace wb
