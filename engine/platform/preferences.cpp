/*
 * Keeps named integers and reals in memory and mirrors them into one SQLite file. Opening takes
 * the folder lock, checks the file and loads it into entries_; reads then touch only that map. A
 * set changes the map, marks the entry as not stored and hands it to write_value(), which goes
 * through write_through() to the prepared upsert. After a failure saving_ is false, and
 * on_frame(), the next set or save() calls retry(), which reopens the file if needed and flushes
 * the entries still waiting. writable_ says whether the upsert may be used, and
 * permanent_read_only_ ends all retrying for the run.
 */
#include "engine/platform/preferences.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/log/log.hpp"

namespace wb {
namespace {

// "WBPF": marks a SQLite file as a wildbite preference store.
constexpr int kApplicationId = 0x57425046;
// SQLite waits up to this long on a locked file before it reports busy. The wait blocks the
// calling thread, so a larger value would show as a stalled frame.
constexpr int kBusyTimeoutMs = 250;

// A prepared statement that finalizes itself.
class Statement {
 public:
  Statement() = default;
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Can be called again on the same object: the earlier statement is finalized first, or it would
  // leak. On failure SQLite leaves stmt_ null, which the destructor accepts.
  int prepare(sqlite3* db, const char* sql) {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    return sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
  }
  sqlite3_stmt* get() const { return stmt_; }
  // Hands ownership to the caller, who must finalize the statement; the destructor then has
  // nothing left to do.
  sqlite3_stmt* release() { return std::exchange(stmt_, nullptr); }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// Only these say that the file itself is bad; every other failure (full disk, permission,
// read-only file system, busy, out of memory) is trouble around a file that may be fine.
bool is_damage(int rc) {
  // Connections here report extended codes, which keep the primary code in the low byte.
  // SQLITE_CORRUPT_VTAB is 267, and 267 & 0xff is 11, SQLITE_CORRUPT.
  int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// A file name as the path of a "file:" URI: the characters that end or escape a path there
// are written as %XX.
std::string file_uri(const std::filesystem::path& path, std::string_view query) {
  // With the query "mode=ro", "/data/a#1/prefs.db" becomes "file:/data/a%231/prefs.db?mode=ro".
  // Left bare, the '#' would end the path at "/data/a".
  std::string uri = "file:";
  for (char c : path.string()) {
    if (c == '%' || c == '?' || c == '#') {
      uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
    } else {
      uri += c;
    }
  }
  uri += '?';
  uri += query;
  return uri;
}

// Runs a statement that yields at most one row and returns its first column as text
// (empty when there is no row). Returns the SQLite result code of the failing step.
int query_text(sqlite3* db, const char* sql, std::string& out) {
  Statement st;
  int rc = st.prepare(db, sql);
  if (rc != SQLITE_OK) {
    return rc;
  }
  rc = sqlite3_step(st.get());
  out.clear();
  if (rc == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(st.get(), 0);
    if (text != nullptr) {
      // The byte count is asked for after the text, so it is the length of the UTF-8 form just
      // returned.
      out.assign(reinterpret_cast<const char*>(text),
                 static_cast<std::size_t>(sqlite3_column_bytes(st.get(), 0)));
    }
    return SQLITE_OK;
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Goes through query_text(), so a query without a row gives 0. On an error `out` keeps the value
// it had.
int query_int(sqlite3* db, const char* sql, long long& out) {
  std::string text;
  int rc = query_text(db, sql, text);
  if (rc == SQLITE_OK) {
    out = std::strtoll(text.c_str(), nullptr, 10);
  }
  return rc;
}

std::string errno_text(int error) {
  return std::strerror(error);
}

// stat() follows links, so a link to a folder counts as a folder.
bool is_folder(const std::filesystem::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Creates every missing folder of `dir` with mode 0700; folders that exist stay as they are.
bool make_private_dirs(const std::filesystem::path& dir, std::string& reason) {
  std::filesystem::path prefix;
  // For "/home/u" the prefixes are "/", "/home" and "/home/u", so each parent is there before its
  // child is made.
  for (const std::filesystem::path& part : dir) {
    prefix /= part;
    if (::mkdir(prefix.c_str(), 0700) == 0) {
      // The umask may have taken bits away; the owner needs all three.
      ::chmod(prefix.c_str(), 0700);
    } else if (const int error = errno; error != EEXIST && !is_folder(prefix)) {
      // A folder that is there is what was asked for, whatever mkdir said of it (the
      // browser's file system answers EINVAL for the root).
      reason = errno_text(error);
      return false;
    }
  }
  // EEXIST is also what mkdir answers when a plain file has the name, and the loop lets that pass.
  // This last look at the whole path catches it.
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0) {
    reason = errno_text(errno);
    return false;
  }
  if (!S_ISDIR(st.st_mode)) {
    reason = "not a folder";
    return false;
  }
  return true;
}

// lstat() looks at the name itself, so a dangling link counts as taken and a rename will not
// replace it.
bool path_exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// Renames the damaged file (and its write-ahead log) to "<name>.corrupt-<UTC time>" and
// drops its shared-memory index. Returns the new name of the file.
std::optional<std::filesystem::path> move_aside(const std::filesystem::path& path,
                                                std::string& reason) {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%S", &utc);
  std::string base = path.string() + ".corrupt-" + stamp;
  std::string target = base;
  // The name must be free for both the file and its log, since they are kept as a pair. If the
  // plain stamp is taken, "-2" is tried next, then "-3", up to "-1000".
  for (int n = 2; path_exists(target) || path_exists(target + "-wal"); ++n) {
    if (n > 1000) {
      reason = "no free name to keep it under";
      return std::nullopt;
    }
    target = base + "-" + std::to_string(n);
  }
  // rename() acts on the name and not on what it points to, so a symbolic link in place of the
  // file is itself moved and its target is left alone.
  if (std::rename(path.c_str(), target.c_str()) != 0) {
    reason = errno_text(errno);
    return std::nullopt;
  }
  // A log left beside a fresh file would be replayed into it: it goes with the old file.
  std::string wal = path.string() + "-wal";
  // The log is renamed to match the file's new name, so SQLite still finds the two together when
  // the kept copy is opened. If that fails the log is deleted, because it must not stay under the
  // old name.
  if (path_exists(wal) && std::rename(wal.c_str(), (target + "-wal").c_str()) != 0) {
    ::unlink(wal.c_str());
  }
  ::unlink((path.string() + "-shm").c_str());
  return std::filesystem::path(target);
}

}  // namespace

std::filesystem::path Preferences::default_data_dir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') {
    return std::filesystem::path(xdg) / "wildbite";
  }
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') {
    return std::filesystem::path(home) / ".local" / "share" / "wildbite";
  }
  // sysconf() may answer -1 when it knows no limit, hence the fallback size. The strings in `pw`
  // point into this buffer, so it has to live until the path has been built.
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd pw{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &pw, buffer.data(), buffer.size(), &found) == 0 &&
      found != nullptr && found->pw_dir != nullptr && found->pw_dir[0] == '/') {
    return std::filesystem::path(found->pw_dir) / ".local" / "share" / "wildbite";
  }
  return {};
}

std::unique_ptr<Preferences> Preferences::open_in_memory() {
  // The constructor is private, so std::make_unique could not call it.
  std::unique_ptr<Preferences> prefs(new Preferences);
  prefs->memory_only_ = true;
  return prefs;
}

std::unique_ptr<Preferences> Preferences::open(const std::filesystem::path& data_dir,
                                               const char* vfs) {
  std::unique_ptr<Preferences> prefs(new Preferences);
  // Only the pointer is kept, and each later reopening passes it to SQLite again, so the name must
  // outlive the store.
  prefs->vfs_ = vfs;
  std::filesystem::path dir = data_dir.empty() ? default_data_dir() : data_dir;
  if (dir.empty()) {
    prefs->set_trouble("no data folder (neither XDG_DATA_HOME nor HOME is set)");
    return prefs;
  }
  std::string reason;
  if (!make_private_dirs(dir, reason)) {
    prefs->set_trouble(fmt::format("cannot create the folder {} ({})", dir.string(), reason));
    return prefs;
  }
  // A linked folder (or a linked parent such as a home folder) is the folder it points to;
  // only a link in place of the file itself is refused.
  std::error_code ec;
  std::filesystem::path real_dir = std::filesystem::canonical(dir, ec);
  if (ec) {
    prefs->set_trouble(fmt::format("cannot reach the folder {} ({})", dir.string(), ec.message()));
    return prefs;
  }
  // Set only once the folder is known to be reachable. After the earlier returns it stays empty,
  // which tells retry() that there is no file to reopen.
  prefs->path_ = real_dir / file_name;
  const std::string shown = prefs->path_.string();

  // One running copy owns the folder; a second one reads the values and writes nothing.
  prefs->folder_lock_ = ::open(real_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The lock belongs to the open descriptor, so the system releases it even when the process is
  // killed. Only EWOULDBLOCK means another holder; after any other failure the store goes on
  // without the lock.
  if (prefs->folder_lock_ >= 0 && ::flock(prefs->folder_lock_, LOCK_EX | LOCK_NB) != 0) {
    // Read before close(), which may change errno.
    const bool held = errno == EWOULDBLOCK;
    ::close(prefs->folder_lock_);
    prefs->folder_lock_ = -1;
    if (held) {
      // Set before set_trouble(), whose log line promises a later save unless this flag is on.
      prefs->permanent_read_only_ = true;
      std::string read_reason;
      prefs->try_read_only(read_reason);
      log_warning(
          "preferences: another copy of the game is using {}; this one reads the saved "
          "progress and saves nothing",
          real_dir.string());
      prefs->set_trouble("another copy of the game is running");
      return prefs;
    }
  }

  Outcome outcome = prefs->try_open_file(reason);
  if (outcome == Outcome::ok) {
    return prefs;
  }
  if (outcome == Outcome::trouble) {
    std::string read_reason;
    // The old values are loaded so that play continues from them. The connection may stay open,
    // but writable_ remains false, so the next retry() tries a full open again.
    if (!prefs->try_read_only(read_reason)) {
      log_warning("preferences: cannot read {} either ({})", shown, read_reason);
    }
    prefs->set_trouble(fmt::format("cannot write {} ({})", shown, reason));
    return prefs;
  }

  std::string move_reason;
  // Reached only for damage. If the move fails nothing is opened in its place, since that would
  // mean working on the file that was just rejected.
  std::optional<std::filesystem::path> kept = move_aside(prefs->path_, move_reason);
  if (!kept) {
    prefs->set_trouble(fmt::format("{} is damaged ({}) and could not be moved aside ({})", shown,
                                   reason, move_reason));
    return prefs;
  }
  log_warning("preferences: {} is damaged ({}); kept it as {} and started with an empty store",
              shown, reason, kept->filename().string());

  // The name is free now, so this call creates an empty file and takes the new-store branch.
  // Damage reported here is handled as trouble, with no second move.
  if (prefs->try_open_file(reason) != Outcome::ok) {
    prefs->entries_.clear();
    prefs->set_trouble(fmt::format("cannot create a new store at {} ({})", shown, reason));
  }
  return prefs;
}

Preferences::~Preferences() {
  // The connection is closed before the lock is released, so another copy cannot take the folder
  // while this one still has the file open.
  close_file();
  if (folder_lock_ >= 0) {
    ::close(folder_lock_);
  }
}

// Safe to repeat, because each handle is nulled once it is released. The statement goes before its
// connection, and entries_ is left alone so that reads still work.
void Preferences::close_file() {
  sqlite3_finalize(upsert_);
  upsert_ = nullptr;
  if (db_ != nullptr) {
    sqlite3_close_v2(db_);
    db_ = nullptr;
  }
  writable_ = false;
}

Preferences::Outcome Preferences::try_open_file(std::string& reason) {
  // Must come before the file is opened by hand below: closing any descriptor of a file drops the
  // POSIX locks this process holds on it, including those of an SQLite connection.
  close_file();

  // Made by hand first so that it is born 0600 and a link in its place is refused.
  int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    const int error = errno;
    if (error == ELOOP) {
      reason = "it is a symbolic link";
      return Outcome::damaged;
    }
    reason = errno_text(error);
    return error == EISDIR ? Outcome::damaged : Outcome::trouble;
  }
  struct stat st {};
  // Asked of the open descriptor and not of the path, so the answer is about the very file that
  // was opened.
  bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (regular) {
    ::fchmod(fd, 0600);
  }
  ::close(fd);
  if (!regular) {
    reason = "not a regular file";
    return Outcome::damaged;
  }

  // Common exit for failures past this point. It closes the connection, which SQLite usually hands
  // out even when opening fails. `damage` marks findings where SQLite itself reported no error:
  // SQLITE_NOTADB gives damaged by its code, a failed integrity check by the flag, and SQLITE_FULL
  // gives trouble.
  auto fail = [&](int rc, std::string what, bool damage = false) {
    reason = std::move(what);
    if (rc != SQLITE_OK) {
      reason += fmt::format(": {}", sqlite3_errstr(rc));
    }
    close_file();
    return damage || is_damage(rc) ? Outcome::damaged : Outcome::trouble;
  };

  int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, vfs_);
  if (rc != SQLITE_OK) {
    return fail(rc, "cannot open it");
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);

  // Checked before anything is changed, so that a file moved aside is kept as it was found.
  std::string text;
  // Opening does not yet read the header, so a file that is no database is usually found out here.
  // An empty file passes, as SQLite takes it for an empty database.
  if ((rc = query_text(db_, "PRAGMA quick_check", text)) != SQLITE_OK) {
    return fail(rc, "cannot read it");
  }
  if (text != "ok") {
    // Keeps the reason on one log line and of bounded length, however much the check reports.
    std::replace(text.begin(), text.end(), '\n', ' ');
    if (text.size() > 160) {
      text.resize(160);
      text += "...";
    }
    return fail(SQLITE_OK, "integrity check failed: " + text, true);
  }

  long long app_id = 0;
  long long tables = 0;
  long long version = 0;
  if ((rc = query_int(db_, "PRAGMA application_id", app_id)) != SQLITE_OK ||
      (rc = query_int(db_, "SELECT count(*) FROM sqlite_schema", tables)) != SQLITE_OK ||
      (rc = query_int(db_, "PRAGMA user_version", version)) != SQLITE_OK) {
    return fail(rc, "cannot read its layout");
  }
  // Both must be zero. A file with tables but no application id belongs to someone else and is
  // turned away below.
  if (app_id == 0 && tables == 0) {
    // A new file: give it its table and mark it as ours.
    const std::string create = fmt::format(
        "BEGIN;"
        "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
        "PRAGMA application_id={};"
        "PRAGMA user_version={};"
        "COMMIT;",
        kApplicationId, kFormatVersion);
    // Table, id and version are committed together. If the process dies halfway, the next open
    // finds an empty database again and starts over; on an error, closing the connection rolls the
    // transaction back.
    rc = sqlite3_exec(db_, create.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      return fail(rc, "cannot create its table");
    }
    version = kFormatVersion;
  } else {
    if (app_id != kApplicationId) {
      return fail(SQLITE_OK, "not a wildbite preference store", true);
    }
    // The table must be exactly (key primary key, value).
    Statement info;
    if ((rc = info.prepare(db_, "PRAGMA table_info(entries)")) != SQLITE_OK) {
      return fail(rc, "cannot read its layout");
    }
    std::vector<std::pair<std::string, int>> columns;  // name, primary-key position
    // Column 1 of each row is the column's name and column 5 its place in the primary key, 0 for
    // none. A missing table yields no rows, so the comparison below fails for it too.
    while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
      const unsigned char* name = sqlite3_column_text(info.get(), 1);
      columns.emplace_back(name ? reinterpret_cast<const char*>(name) : "",
                           sqlite3_column_int(info.get(), 5));
    }
    if (rc != SQLITE_DONE) {
      return fail(rc, "cannot read its layout");
    }
    const std::vector<std::pair<std::string, int>> expected = {{"key", 1}, {"value", 0}};
    if (columns != expected) {
      return fail(SQLITE_OK, "its table has an unexpected layout", true);
    }
  }

  // With kFormatVersion at 1, a file marked 2 takes this branch, while 1 or less carries on to the
  // writable setup.
  if (version > kFormatVersion) {
    // A newer game may have given the values a meaning this one does not know: read them,
    // never write them.
    Entries loaded;
    if ((rc = load_entries(loaded)) != SQLITE_OK) {
      return fail(rc, "cannot read its values");
    }
    entries_ = std::move(loaded);
    // Set before set_trouble() so that its message promises no later save. The result is still ok,
    // with writable_ false, so callers must look at this flag as well.
    permanent_read_only_ = true;
    log_warning(
        "preferences: {} was written by a newer version of the game (format {}, this one "
        "knows {}); it is read and never written in this run",
        path_.string(), version, kFormatVersion);
    set_trouble("the saved progress comes from a newer version of the game");
    return Outcome::ok;
  }

  if ((rc = query_text(db_, "PRAGMA journal_mode=WAL", text)) != SQLITE_OK) {
    return fail(rc, "cannot switch it to WAL mode");
  }
  if (text != "wal") {
    return fail(SQLITE_OK, "cannot switch it to WAL mode");
  }
  if ((rc = query_text(db_, "PRAGMA synchronous=NORMAL", text)) != SQLITE_OK) {
    return fail(rc, "cannot set its sync mode");
  }

  // Loaded into a local first: if reading breaks off halfway, entries_ keeps what it had.
  Entries loaded;
  if ((rc = load_entries(loaded)) != SQLITE_OK) {
    return fail(rc, "cannot read its values");
  }

  Statement upsert;
  rc = upsert.prepare(db_,
                      "INSERT INTO entries(key, value) VALUES(?1, ?2) "
                      "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
  if (rc != SQLITE_OK) {
    return fail(rc, "cannot prepare writes");
  }
  // Members change only after the last step that can fail. So writable_ being true means that db_
  // and upsert_ are both usable.
  upsert_ = upsert.release();
  entries_ = std::move(loaded);
  writable_ = true;
  return Outcome::ok;
}

bool Preferences::try_read_only(std::string& reason) {
  close_file();
  struct stat st {};
  if (::lstat(path_.c_str(), &st) != 0) {
    reason = errno_text(errno);
    return false;
  }
  // lstat() does not follow links, so a link is refused here as it is in try_open_file().
  if (!S_ISREG(st.st_mode)) {
    reason = "not a regular file";
    return false;
  }
  // A plain read-only connection sees the write-ahead log too; where even that cannot be
  // had (a read-only folder without the log's index), the file is read as it lies.
  for (const char* query : {"mode=ro", "mode=ro&immutable=1"}) {
    const std::string uri = file_uri(path_, query);
    int rc = sqlite3_open_v2(uri.c_str(), &db_,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, vfs_);
    long long app_id = 0;
    Entries loaded;
    if (rc == SQLITE_OK) {
      sqlite3_extended_result_codes(db_, 1);
      sqlite3_busy_timeout(db_, kBusyTimeoutMs);
      rc = query_int(db_, "PRAGMA application_id", app_id);
    }
    // A foreign id is final, so the second query is not tried. Other errors fall through to the
    // next round, and `reason` ends up with the last one.
    if (rc == SQLITE_OK && app_id != kApplicationId) {
      reason = "not a wildbite preference store";
      close_file();
      return false;
    }
    if (rc == SQLITE_OK) {
      rc = load_entries(loaded);
    }
    if (rc == SQLITE_OK) {
      entries_ = std::move(loaded);
      return true;
    }
    reason = sqlite3_errstr(rc);
    close_file();
  }
  return false;
}

int Preferences::load_entries(Entries& out) {
  Statement load;
  int rc = load.prepare(db_, "SELECT key, value FROM entries");
  if (rc != SQLITE_OK) {
    return rc;
  }
  while ((rc = sqlite3_step(load.get())) == SQLITE_ROW) {
    const unsigned char* key = sqlite3_column_text(load.get(), 0);
    if (key == nullptr) {
      continue;
    }
    std::string name(reinterpret_cast<const char*>(key),
                     static_cast<std::size_t>(sqlite3_column_bytes(load.get(), 0)));
    Entry entry;
    // The value comes from the file, so it must not count as waiting.
    entry.stored = true;
    // The value column has no declared type, so SQLite keeps the kind that was bound: a real 3.0
    // comes back as a float and not as the integer 3. In each case below, `continue` skips the
    // row, and its key then reads as never written.
    switch (sqlite3_column_type(load.get(), 1)) {
      case SQLITE_INTEGER: {
        sqlite3_int64 v = sqlite3_column_int64(load.get(), 1);
        // Checked before the cast: 2147483648 is one too many and is ignored, not wrapped to a
        // negative number.
        if (v < std::numeric_limits<std::int32_t>::min() ||
            v > std::numeric_limits<std::int32_t>::max()) {
          log_warning("preferences: ignoring \"{}\" in {}: {} is not a 32-bit integer", name,
                      path_.string(), v);
          continue;
        }
        entry.int_value = static_cast<std::int32_t>(v);
        break;
      }
      case SQLITE_FLOAT: {
        const double v = sqlite3_column_double(load.get(), 1);
        // Converting a double beyond float's range is undefined, so a value such as 1e39 has to be
        // dropped before the cast.
        if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) {
          log_warning("preferences: ignoring \"{}\" in {}: {} is out of range", name,
                      path_.string(), v);
          continue;
        }
        entry.is_real = true;
        entry.real_value = static_cast<float>(v);
        break;
      }
      default:
        log_warning("preferences: ignoring \"{}\" in {}: not a number", name, path_.string());
        continue;
    }
    out.insert_or_assign(std::move(name), entry);
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void Preferences::set_trouble(std::string reason) {
  // Logs only on the change from saving to not saving, so repeated failed retries do not fill the
  // log; trouble_ still takes the newest reason.
  if (saving_) {
    log_error("preferences: progress cannot be saved ({}); it is kept in memory for this run{}",
              reason, permanent_read_only_ ? "" : " and saved as soon as the file can be written");
  }
  saving_ = false;
  trouble_ = std::move(reason);
}

void Preferences::clear_trouble() {
  if (!saving_) {
    log_info("preferences: saving again to {}", path_.string());
  }
  saving_ = true;
  trouble_.clear();
}

bool Preferences::write_through(const std::string& key, Entry& entry) {
  if (memory_only_) {
    entry.stored = true;
    return true;
  }
  // The entry stays marked as waiting, and that mark is how flush_pending() finds it later.
  if (!writable_) {
    entry.stored = false;
    return false;
  }
  // A statement that has been stepped must be reset before it takes new bindings.
  sqlite3_reset(upsert_);
  // SQLITE_STATIC means SQLite does not copy the key, so the string must stay unchanged until the
  // step is done. The bindings are cleared afterwards so that no pointer to it remains.
  sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (entry.is_real) {
    sqlite3_bind_double(upsert_, 2, static_cast<double>(entry.real_value));
  } else {
    sqlite3_bind_int(upsert_, 2, entry.int_value);
  }
  int rc = sqlite3_step(upsert_);
  entry.stored = rc == SQLITE_DONE;
  if (!entry.stored) {
    // The error text is fetched before the reset below. writable_ stays true, so the next retry()
    // writes over the same connection without reopening.
    set_trouble(
        fmt::format("could not store \"{}\" in {}: {}", key, path_.string(), sqlite3_errmsg(db_)));
  }
  sqlite3_reset(upsert_);
  sqlite3_clear_bindings(upsert_);
  if (entry.stored && written_hook_) {
    written_hook_();
  }
  return entry.stored;
}

bool Preferences::all_stored() const {
  return std::all_of(entries_.begin(), entries_.end(),
                     [](const auto& kv) { return kv.second.stored; });
}

// Stops at the first failure and leaves the rest waiting. Calling it again is cheap, as entries
// already stored are skipped.
bool Preferences::flush_pending() {
  for (auto& [key, entry] : entries_) {
    if (!entry.stored && !write_through(key, entry)) {
      return false;
    }
  }
  return true;
}

void Preferences::merge_pending(Entries pending) {
  // If the file holds 10 under a key and 12 is waiting, the map ends with 12, still marked as not
  // stored, so the following flush writes it.
  for (auto& [key, entry] : pending) {
    entries_.insert_or_assign(key, entry);
  }
}

bool Preferences::retry() {
  // Gives true for a memory-only store and false for a permanently read-only one, without touching
  // a file.
  if (memory_only_ || permanent_read_only_) {
    return saving_;
  }
  if (path_.empty()) {
    return false;
  }
  // False here means there is no connection for writing. If it is true, only a write failed, and
  // the flush below is enough.
  if (!writable_) {
    Entries pending;
    for (const auto& [key, entry] : entries_) {
      if (!entry.stored) {
        pending.emplace(key, entry);
      }
    }
    // try_open_file() replaces entries_ even when it finds a newer format and reports ok. This
    // copy brings back the values the run was using.
    Entries kept = entries_;
    std::string reason;
    if (try_open_file(reason) != Outcome::ok || permanent_read_only_) {
      entries_ = std::move(kept);
      close_file();
      return false;
    }
    // What this run changed goes on top of what the file holds now.
    merge_pending(std::move(pending));
  }
  if (!flush_pending()) {
    return false;
  }
  clear_trouble();
  return true;
}

void Preferences::on_frame(World& world, float frame_time) {
  (void)frame_time;
  if (saving_ || memory_only_ || permanent_read_only_) {
    return;
  }
  // Counts the world's real frame time instead of the argument, and only while in trouble. With
  // frames of 0.5 s, the fourth reaches 2.0 and retries.
  since_retry_ += world.time().real_frame_time();
  if (since_retry_ >= kRetrySeconds) {
    since_retry_ = 0.0;
    retry();
  }
}

std::int32_t Preferences::get_int(std::string_view key) const {
  auto it = entries_.find(key);
  return it == entries_.end() || it->second.is_real ? 0 : it->second.int_value;
}

bool Preferences::set_int(std::string_view key, std::int32_t value) {
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    // An equal value returns early only if it is already stored; one still waiting falls through
    // and gets another attempt at the file.
    it = entries_.emplace(std::string(key), Entry{}).first;
  } else if (!it->second.is_real && it->second.int_value == value && it->second.stored) {
    return true;
  }
  it->second.is_real = false;
  it->second.int_value = value;
  it->second.real_value = 0.0f;
  it->second.stored = false;
  return write_value(it->first);
}

float Preferences::get_real(std::string_view key) const {
  auto it = entries_.find(key);
  return it == entries_.end() || !it->second.is_real ? 0.0f : it->second.real_value;
}

bool Preferences::set_real(std::string_view key, float value) {
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    it = entries_.emplace(std::string(key), Entry{}).first;
  } else if (it->second.is_real && it->second.real_value == value && it->second.stored) {
    return true;
  }
  // The kind is switched and the other field zeroed, so a key that held an integer now reads 0
  // through get_int().
  it->second.is_real = true;
  it->second.real_value = value;
  it->second.int_value = 0;
  it->second.stored = false;
  return write_value(it->first);
}

bool Preferences::write_value(std::string key) {
  if (!saving_) {
    // Writing may work again: what waits goes first, this value among it. The retry may
    // rebuild the map of entries, so the entry is looked up again afterwards.
    retry();
  }
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    return false;
  }
  // A successful retry() has already written this entry, so it is not written twice. If the retry
  // stopped at another entry, this one still gets its own attempt.
  return it->second.stored || write_through(it->first, it->second);
}

bool Preferences::has_key(std::string_view key) const {
  return entries_.find(key) != entries_.end();
}

bool Preferences::save() {
  if (memory_only_) {
    return true;
  }
  // A permanently read-only store ends here, since its retry() returns false.
  if (!saving_ && !retry()) {
    return false;
  }
  if (!writable_ || !flush_pending()) {
    return false;
  }
  // Copies the log into the file, syncing both, and empties the log.
  Statement checkpoint;
  int rc = checkpoint.prepare(db_, "PRAGMA wal_checkpoint(TRUNCATE)");
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(checkpoint.get());
  }
  bool done = true;
  if (rc != SQLITE_ROW) {
    log_error("preferences: could not save {}: {}", path_.string(), sqlite3_errmsg(db_));
    done = false;
  } else if (sqlite3_column_int(checkpoint.get(), 0) != 0) {
    log_warning("preferences: could not save {} completely: the file is busy", path_.string());
    done = false;
  }
  // The folder's entry for a newly made file must reach the disk too.
  int dir_fd = ::open(path_.parent_path().empty() ? "." : path_.parent_path().c_str(),
                      O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd >= 0) {
    ::fsync(dir_fd);
    ::close(dir_fd);
  }
  if (done && written_hook_) {
    written_hook_();
  }
  return done;
}

std::vector<std::pair<std::string, std::string>> Preferences::listing() const {
  std::vector<std::pair<std::string, std::string>> out;
  out.reserve(entries_.size());
  for (const auto& [key, entry] : entries_) {
    // A real 1234567 is listed as 1.23457e+06, and a real 3 as "3", just like the integer 3.
    // Values still waiting for the file are listed too.
    out.emplace_back(key, entry.is_real ? fmt::format("{:.6g}", entry.real_value)
                                        : std::to_string(entry.int_value));
  }
  return out;
}

}  // namespace wb
