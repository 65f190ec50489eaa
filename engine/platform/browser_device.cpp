#include "engine/platform/platform_services.hpp"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/log/log.hpp"

// What the services measure and open in a WebAssembly build: in a page, the browser's own
// word on the network and the device's memory, and a new tab for an address; under node
// (the runner and the tests), the machine's memory and no opener.

namespace {

// The bodies are JavaScript.
// clang-format off

// navigator.onLine where there is a navigator (a page); node has none and counts as online.
EM_JS(int, browser_is_online, (), {
  if (typeof navigator !== 'undefined' && typeof navigator.onLine === 'boolean') {
    return navigator.onLine ? 1 : 0;
  }
  return 1;
});

// In MB: the machine's memory under node, navigator.deviceMemory (GB, rounded by the
// browser) in a page that tells it, else 0.
EM_JS(double, browser_memory_mb, (), {
  if (typeof process !== 'undefined' && process.versions && process.versions.node) {
    return require('os').totalmem() / (1024 * 1024);
  }
  if (typeof navigator !== 'undefined' && typeof navigator.deviceMemory === 'number') {
    return navigator.deviceMemory * 1024;
  }
  return 0;
});

// Opens the address in a new tab that cannot reach back into the game's page; 0 where
// there is no window (node) or the browser blocked it.
EM_JS(int, browser_open_address, (const char* address), {
  if (typeof window === 'undefined' || typeof window.open !== 'function') {
    return 0;
  }
  window.open(UTF8ToString(address), '_blank', 'noopener,noreferrer');
  return 1;
});

// clang-format on

}  // namespace

namespace wb {

// A browser tells online or not, never which kind of network: online reads as the local
// network.
Reachability measure_reachability() {
  return browser_is_online() ? Reachability::local_network : Reachability::not_reachable;
}

int measure_memory_mb() {
  const double mb = browser_memory_mb();
  return static_cast<int>(std::clamp(mb, 0.0, double(std::numeric_limits<int>::max())));
}

bool PlatformServices::open_with_system(std::string_view address) {
  const std::string text(address);
  if (!browser_open_address(text.c_str())) {
    log_warning("open address: no browser window to open {} in", text);
    return false;
  }
  return true;
}

// Tabs are the browser's: nothing to collect.
void PlatformServices::reap_openers() {}

}  // namespace wb
