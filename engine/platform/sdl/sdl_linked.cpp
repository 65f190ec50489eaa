// SDL linked into the program, for a platform without a run-time loader (the browser
// build, whose SDL is built into the page): the table holds SDL's own functions.
#include "sdl_library.hpp"

namespace wb::sdl {

namespace detail {
Library g_library;
}  // namespace detail

namespace {

bool g_open = false;

}  // namespace

bool library_open() {
  return g_open;
}

bool open_library(std::string& error) {
  (void)error;
  if (!g_open) {
#define WB_SDL_TAKE(name) detail::g_library.name = &::name;
    WB_SDL_FUNCTIONS(WB_SDL_TAKE)
#undef WB_SDL_TAKE
    g_open = true;
  }
  return true;
}

}  // namespace wb::sdl
