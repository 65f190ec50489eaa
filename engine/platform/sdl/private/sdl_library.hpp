#pragma once
// SDL2 opened by the backend when the window (or the sound) first needs it, not by the
// program loader: a headless run never loads it, nor the fifty-odd libraries it brings
// (X11, Wayland, the sound servers and theirs). Every SDL function the backend calls is
// reached through this table, filled by open_library(); its types are SDL's own
// declarations (decltype), so the table cannot disagree with the headers it was built with.
//
// A backend source includes "sdl_calls.hpp" (which includes this and SDL.h) and calls SDL
// by its usual names. Main thread only, as SDL is.

#include <SDL.h>

#include <string>

// Every SDL function the backend calls: add a name here before calling it.
#define WB_SDL_FUNCTIONS(X)        \
  X(SDL_CloseAudioDevice)          \
  X(SDL_CreateWindow)              \
  X(SDL_DestroyWindow)             \
  X(SDL_GameControllerClose)       \
  X(SDL_GameControllerGetAxis)     \
  X(SDL_GameControllerGetJoystick) \
  X(SDL_GameControllerOpen)        \
  X(SDL_GameControllerRumble)      \
  X(SDL_GetCurrentAudioDriver)     \
  X(SDL_GetDisplayBounds)          \
  X(SDL_GetError)                  \
  X(SDL_GetWindowDisplayIndex)     \
  X(SDL_GetWindowPosition)         \
  X(SDL_GetWindowSize)             \
  X(SDL_GL_CreateContext)          \
  X(SDL_GL_DeleteContext)          \
  X(SDL_GL_GetDrawableSize)        \
  X(SDL_GL_ResetAttributes)        \
  X(SDL_GL_SetAttribute)           \
  X(SDL_GL_SetSwapInterval)        \
  X(SDL_GL_SwapWindow)             \
  X(SDL_InitSubSystem)             \
  X(SDL_JoystickInstanceID)        \
  X(SDL_OpenAudioDevice)           \
  X(SDL_PauseAudioDevice)          \
  X(SDL_PollEvent)                 \
  X(SDL_QuitSubSystem)             \
  X(SDL_SetHint)                   \
  X(SDL_SetWindowBordered)         \
  X(SDL_SetWindowFullscreen)       \
  X(SDL_SetWindowPosition)         \
  X(SDL_SetWindowSize)             \
  X(SDL_StartTextInput)            \
  X(SDL_StopTextInput)

namespace wb::sdl {

struct Library {
#define WB_SDL_POINTER(name) decltype(&::name) name = nullptr;
  WB_SDL_FUNCTIONS(WB_SDL_POINTER)
#undef WB_SDL_POINTER
};

// Opens SDL2 once (later calls say how the first went); false with `error` when the
// library or one of its functions cannot be had.
bool open_library(std::string& error);

// True once open_library() succeeded.
bool library_open();

namespace detail {
extern Library g_library;
}  // namespace detail

// The table; its entries are set only once open_library() succeeded.
inline const Library& library() {
  return detail::g_library;
}

}  // namespace wb::sdl
