#include "engine/platform/platform_services.hpp"

#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>

#include "engine/log/log.hpp"

extern char** environ;

// What the services measure and start on a desktop system: network interfaces, physical
// memory, and xdg-open for addresses.

namespace wb {
namespace {

bool is_cellular_interface(std::string_view name) {
  for (std::string_view prefix : {"wwan", "rmnet", "ccmni", "ppp"}) {
    if (name.substr(0, prefix.size()) == prefix) {
      return true;
    }
  }
  return false;
}

}  // namespace

Reachability measure_reachability() {
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) {
    return Reachability::not_reachable;
  }
  bool local = false;
  bool carrier = false;
  for (const ifaddrs* a = list; a != nullptr; a = a->ifa_next) {
    if (a->ifa_addr == nullptr ||
        (a->ifa_addr->sa_family != AF_INET && a->ifa_addr->sa_family != AF_INET6)) {
      continue;
    }
    unsigned flags = a->ifa_flags;
    if ((flags & IFF_UP) == 0 || (flags & IFF_RUNNING) == 0 || (flags & IFF_LOOPBACK) != 0) {
      continue;
    }
    if (a->ifa_name != nullptr && is_cellular_interface(a->ifa_name)) {
      carrier = true;
    } else {
      local = true;
    }
  }
  ::freeifaddrs(list);
  if (local) {
    return Reachability::local_network;
  }
  return carrier ? Reachability::carrier_data : Reachability::not_reachable;
}

int measure_memory_mb() {
  long pages = ::sysconf(_SC_PHYS_PAGES);
  long page_size = ::sysconf(_SC_PAGESIZE);
  std::int64_t mb = 0;
  if (pages > 0 && page_size > 0) {
    mb = static_cast<std::int64_t>(pages) * page_size / (1024 * 1024);
  } else {
    std::ifstream meminfo("/proc/meminfo");
    std::string label;
    std::int64_t kb = 0;
    while (meminfo >> label >> kb) {
      if (label == "MemTotal:") {
        mb = kb / 1024;
        break;
      }
      meminfo.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
  }
  return static_cast<int>(std::clamp<std::int64_t>(mb, 0, std::numeric_limits<int>::max()));
}

bool PlatformServices::open_with_system(std::string_view address) {
  reap_openers();
  // The address is one argument of the program; no shell ever sees it.
  std::string program = "xdg-open";
  std::string argument(address);
  char* argv[] = {program.data(), argument.data(), nullptr};

  // The opener gets nothing of ours: no input, its output away from the runner's answers,
  // and every other descriptor closed (the store's file, its folder lock, the window's),
  // whatever flags they were opened with.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  pid_t pid = 0;
  int rc = ::posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    log_warning("open address: cannot start xdg-open: {}", std::strerror(rc));
    return false;
  }
  openers_.push_back(pid);
  return true;
}

void PlatformServices::reap_openers() {
  std::erase_if(openers_, [](pid_t pid) {
    int status = 0;
    pid_t done = ::waitpid(pid, &status, WNOHANG);
    return done == pid || done < 0;
  });
}

}  // namespace wb
