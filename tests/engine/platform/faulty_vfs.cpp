/*
 * Puts a wrapper around SQLite's default VFS that forwards file and system calls to it but can
 * make chosen ones fail on demand. Calling faulty_vfs() registers the wrapper once and returns the
 * name to open a database with. SQLite then opens each file through vfs_open, which pairs a real
 * file with a FaultyFile, and later I/O goes through the functions in kMethods. Those consult the
 * shared faults() at the time of the call, so a fault can be switched on or off while a database
 * is open.
 */
#include "faulty_vfs.hpp"

#include <cstring>

namespace wb::test {
namespace {

// SQLite allocates this struct itself, szOsFile bytes of it. The block behind real belongs to the
// wrapper: vfs_open allocates it and file_close frees it.
struct FaultyFile {
  sqlite3_file base;  // first, so that SQLite's pointer is ours
  sqlite3_file* real;
};

// A null name asks for the default VFS. The wrapper is registered as a non-default one, so
// forwarding does not loop back into it.
sqlite3_vfs* real_vfs() {
  static sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
  return vfs;
}

sqlite3_file* real_of(sqlite3_file* f) {
  return reinterpret_cast<FaultyFile*>(f)->real;
}

int file_close(sqlite3_file* f) {
  sqlite3_file* real = real_of(f);
  int rc = real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
  sqlite3_free(real);
  return rc;
}
int file_read(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
  return real_of(f)->pMethods->xRead(real_of(f), buf, n, at);
}
// A nonzero write_error is returned as it is, before the real file is touched. With SQLITE_FULL
// set, a write reports a full disk and the file keeps its old bytes; truncate and sync fail the
// same way.
int file_write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
  if (faults().write_error != 0) {
    return faults().write_error;
  }
  return real_of(f)->pMethods->xWrite(real_of(f), buf, n, at);
}
int file_truncate(sqlite3_file* f, sqlite3_int64 size) {
  if (faults().write_error != 0) {
    return faults().write_error;
  }
  return real_of(f)->pMethods->xTruncate(real_of(f), size);
}
int file_sync(sqlite3_file* f, int flags) {
  if (faults().write_error != 0) {
    return faults().write_error;
  }
  return real_of(f)->pMethods->xSync(real_of(f), flags);
}
int file_size(sqlite3_file* f, sqlite3_int64* size) {
  return real_of(f)->pMethods->xFileSize(real_of(f), size);
}
int file_lock(sqlite3_file* f, int level) {
  return real_of(f)->pMethods->xLock(real_of(f), level);
}
int file_unlock(sqlite3_file* f, int level) {
  return real_of(f)->pMethods->xUnlock(real_of(f), level);
}
int file_check_lock(sqlite3_file* f, int* out) {
  return real_of(f)->pMethods->xCheckReservedLock(real_of(f), out);
}
int file_control(sqlite3_file* f, int op, void* arg) {
  return real_of(f)->pMethods->xFileControl(real_of(f), op, arg);
}
int file_sector(sqlite3_file* f) {
  return real_of(f)->pMethods->xSectorSize(real_of(f));
}
int file_device(sqlite3_file* f) {
  return real_of(f)->pMethods->xDeviceCharacteristics(real_of(f));
}
// This fails the mapping of the shared memory that WAL mode keeps its index in. Locking, barrier
// and unmapping still go through, so regions mapped earlier can be released.
int file_shm_map(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  if (faults().shm_error != 0) {
    return faults().shm_error;
  }
  return real_of(f)->pMethods->xShmMap(real_of(f), region, size, extend, out);
}
int file_shm_lock(sqlite3_file* f, int offset, int n, int flags) {
  return real_of(f)->pMethods->xShmLock(real_of(f), offset, n, flags);
}
void file_shm_barrier(sqlite3_file* f) {
  real_of(f)->pMethods->xShmBarrier(real_of(f));
}
int file_shm_unmap(sqlite3_file* f, int remove) {
  return real_of(f)->pMethods->xShmUnmap(real_of(f), remove);
}
// SQLITE_OK with a null pointer is no error to SQLite; it falls back to xRead.
int file_fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
  *out = nullptr;  // no memory mapping: every read goes through file_read
  (void)f, (void)at, (void)n;
  return SQLITE_OK;
}
int file_unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) {
  (void)f, (void)at, (void)p;
  return SQLITE_OK;
}

// Filled by position, so the order must match sqlite3_io_methods. Version 3 is what makes SQLite
// consider the shared memory and fetch entries.
const sqlite3_io_methods kMethods = {
    3,
    file_close,
    file_read,
    file_write,
    file_truncate,
    file_sync,
    file_size,
    file_lock,
    file_unlock,
    file_check_lock,
    file_control,
    file_sector,
    file_device,
    file_shm_map,
    file_shm_lock,
    file_shm_barrier,
    file_shm_unmap,
    file_fetch,
    file_unfetch,
};

int vfs_open(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* out_flags) {
  (void)vfs;
  auto* file = reinterpret_cast<FaultyFile*>(f);
  // SQLite calls xClose after a failed open if pMethods is set, so it stays null until the open
  // has succeeded.
  file->base.pMethods = nullptr;
  if (faults().refuse_write_open && (flags & SQLITE_OPEN_READWRITE) != 0) {
    return SQLITE_CANTOPEN;
  }
  file->real = static_cast<sqlite3_file*>(sqlite3_malloc(real_vfs()->szOsFile));
  if (file->real == nullptr) {
    return SQLITE_NOMEM;
  }
  // Zeroed so that pMethods reads as null below if the real xOpen fails before setting it.
  std::memset(file->real, 0, static_cast<std::size_t>(real_vfs()->szOsFile));
  int rc = real_vfs()->xOpen(real_vfs(), name, file->real, flags, out_flags);
  if (rc != SQLITE_OK) {
    if (file->real->pMethods) {
      file->real->pMethods->xClose(file->real);
    }
    sqlite3_free(file->real);
    return rc;
  }
  file->base.pMethods = &kMethods;
  return SQLITE_OK;
}
// The forwards pass real_vfs(), not the wrapper, since a VFS may read its own pAppData, which the
// wrapper leaves null.
int vfs_delete(sqlite3_vfs* vfs, const char* name, int sync) {
  (void)vfs;
  return real_vfs()->xDelete(real_vfs(), name, sync);
}
int vfs_access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
  (void)vfs;
  return real_vfs()->xAccess(real_vfs(), name, flags, out);
}
int vfs_full_path(sqlite3_vfs* vfs, const char* name, int n, char* out) {
  (void)vfs;
  return real_vfs()->xFullPathname(real_vfs(), name, n, out);
}
void* vfs_dl_open(sqlite3_vfs* vfs, const char* name) {
  (void)vfs;
  return real_vfs()->xDlOpen(real_vfs(), name);
}
void vfs_dl_error(sqlite3_vfs* vfs, int n, char* out) {
  (void)vfs;
  real_vfs()->xDlError(real_vfs(), n, out);
}
void (*vfs_dl_sym(sqlite3_vfs* vfs, void* h, const char* name))(void) {
  (void)vfs;
  return real_vfs()->xDlSym(real_vfs(), h, name);
}
void vfs_dl_close(sqlite3_vfs* vfs, void* h) {
  (void)vfs;
  real_vfs()->xDlClose(real_vfs(), h);
}
int vfs_randomness(sqlite3_vfs* vfs, int n, char* out) {
  (void)vfs;
  return real_vfs()->xRandomness(real_vfs(), n, out);
}
int vfs_sleep(sqlite3_vfs* vfs, int us) {
  (void)vfs;
  return real_vfs()->xSleep(real_vfs(), us);
}
int vfs_current_time(sqlite3_vfs* vfs, double* out) {
  (void)vfs;
  return real_vfs()->xCurrentTime(real_vfs(), out);
}
int vfs_last_error(sqlite3_vfs* vfs, int n, char* out) {
  (void)vfs;
  return real_vfs()->xGetLastError(real_vfs(), n, out);
}
int vfs_current_time64(sqlite3_vfs* vfs, sqlite3_int64* out) {
  (void)vfs;
  return real_vfs()->xCurrentTimeInt64(real_vfs(), out);
}

}  // namespace

Faults& faults() {
  static Faults f;
  return f;
}

const char* faulty_vfs() {
  static sqlite3_vfs vfs = [] {
    sqlite3_initialize();
    sqlite3_vfs v{};
    // Version 2 covers xCurrentTimeInt64; the system call hooks of version 3 stay null.
    v.iVersion = 2;
    v.szOsFile = sizeof(FaultyFile);
    v.mxPathname = real_vfs()->mxPathname;
    v.zName = "wb_faulty";
    v.xOpen = vfs_open;
    v.xDelete = vfs_delete;
    v.xAccess = vfs_access;
    v.xFullPathname = vfs_full_path;
    v.xDlOpen = vfs_dl_open;
    v.xDlError = vfs_dl_error;
    v.xDlSym = vfs_dl_sym;
    v.xDlClose = vfs_dl_close;
    v.xRandomness = vfs_randomness;
    v.xSleep = vfs_sleep;
    v.xCurrentTime = vfs_current_time;
    v.xGetLastError = vfs_last_error;
    v.xCurrentTimeInt64 = vfs_current_time64;
    return v;
  }();
  // SQLite keeps the pointer it is given: register the static one, once.
  static const bool registered = sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
  (void)registered;
  // Every call clears the faults, so set them after asking for the name.
  faults() = Faults{};
  return vfs.zName;
}

}  // namespace wb::test
