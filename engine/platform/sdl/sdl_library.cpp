#include "sdl_library.hpp"

#include <dlfcn.h>

namespace wb::sdl {

namespace detail {
Library g_library;
}  // namespace detail

namespace {

bool g_open = false;

// The name SDL2's run-time library goes by on Linux (its soname).
constexpr const char* kLibraryName = "libSDL2-2.0.so.0";

bool open_once(std::string& error) {
  // Kept open for the rest of the process: SDL's threads and handlers outlive any window.
  void* handle = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    error = std::string("cannot open ") + kLibraryName + (why ? std::string(": ") + why : "");
    return false;
  }
  Library table;
  std::string missing;
#define WB_SDL_FIND(name)                                                    \
  table.name = reinterpret_cast<decltype(table.name)>(dlsym(handle, #name)); \
  if (!table.name) {                                                         \
    missing += (missing.empty() ? "" : ", ") + std::string(#name);           \
  }
  WB_SDL_FUNCTIONS(WB_SDL_FIND)
#undef WB_SDL_FIND
  if (!missing.empty()) {
    error = std::string(kLibraryName) + " lacks " + missing;
    return false;
  }
  detail::g_library = table;
  g_open = true;
  return true;
}

}  // namespace

bool library_open() {
  return g_open;
}

bool open_library(std::string& error) {
  static std::string first_error;
  static const bool opened = open_once(first_error);
  if (!opened) {
    error = first_error;
  }
  return opened;
}

}  // namespace wb::sdl
