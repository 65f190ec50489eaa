#pragma once
// A SQLite VFS over the system's own that fails on demand, so that tests can give the
// preference store a full disk, a file that cannot be opened for writing or a shared-memory
// index that cannot be made, on any machine and as any user.

#include <sqlite3.h>

namespace wb::test {

struct Faults {
  // Returned by every write, truncate and sync while non-zero (SQLITE_FULL: a full disk).
  int write_error = 0;
  // Opening any file for writing fails (a read-only folder or file system).
  bool refuse_write_open = false;
  // Making or mapping the shared-memory index fails with this code while non-zero.
  int shm_error = 0;
};

// The faults now in force; tests change them between calls of the store.
Faults& faults();

// Registers the VFS once (not as the default) and returns its name, with every fault off.
const char* faulty_vfs();

}  // namespace wb::test
