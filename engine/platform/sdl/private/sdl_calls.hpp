/*
 * Redirects SDL calls in a backend source to the function pointers held by library(). Each macro
 * replaces the bare name, not only a call, so SDL's headers and the table's own declaration must
 * be read before the macros exist, which is why sdl_library.hpp is included first. The calls work
 * only after open_library() has returned true, since the pointers are null until then.
 */
#pragma once
// The SDL names the backend calls, reached through the table SDL was opened into
// (sdl_library.hpp). Include it last: it turns every later SDL_Name( into a call through
// the table.

#include "sdl_library.hpp"

// SDL_CloseAudioDevice(id) becomes ::wb::sdl::library().SDL_CloseAudioDevice(id). The preprocessor
// does not expand a macro again inside its own expansion, so the member name survives. A name
// added here must also be in WB_SDL_FUNCTIONS, or its first use fails to compile for want of that
// member.
#define SDL_CloseAudioDevice ::wb::sdl::library().SDL_CloseAudioDevice
#define SDL_CreateWindow ::wb::sdl::library().SDL_CreateWindow
#define SDL_DestroyWindow ::wb::sdl::library().SDL_DestroyWindow
#define SDL_GameControllerClose ::wb::sdl::library().SDL_GameControllerClose
#define SDL_GameControllerGetAxis ::wb::sdl::library().SDL_GameControllerGetAxis
#define SDL_GameControllerGetJoystick ::wb::sdl::library().SDL_GameControllerGetJoystick
#define SDL_GameControllerOpen ::wb::sdl::library().SDL_GameControllerOpen
#define SDL_GameControllerRumble ::wb::sdl::library().SDL_GameControllerRumble
#define SDL_GetCurrentAudioDriver ::wb::sdl::library().SDL_GetCurrentAudioDriver
#define SDL_GetDisplayBounds ::wb::sdl::library().SDL_GetDisplayBounds
// This pointer is null too when open_library() fails, so callers report the error string it filled
// instead.
#define SDL_GetError ::wb::sdl::library().SDL_GetError
#define SDL_GetWindowDisplayIndex ::wb::sdl::library().SDL_GetWindowDisplayIndex
#define SDL_GetWindowPosition ::wb::sdl::library().SDL_GetWindowPosition
#define SDL_GetWindowSize ::wb::sdl::library().SDL_GetWindowSize
#define SDL_GL_CreateContext ::wb::sdl::library().SDL_GL_CreateContext
#define SDL_GL_DeleteContext ::wb::sdl::library().SDL_GL_DeleteContext
#define SDL_GL_GetDrawableSize ::wb::sdl::library().SDL_GL_GetDrawableSize
#define SDL_GL_ResetAttributes ::wb::sdl::library().SDL_GL_ResetAttributes
#define SDL_GL_SetAttribute ::wb::sdl::library().SDL_GL_SetAttribute
#define SDL_GL_SetSwapInterval ::wb::sdl::library().SDL_GL_SetSwapInterval
#define SDL_GL_SwapWindow ::wb::sdl::library().SDL_GL_SwapWindow
#define SDL_InitSubSystem ::wb::sdl::library().SDL_InitSubSystem
#define SDL_JoystickInstanceID ::wb::sdl::library().SDL_JoystickInstanceID
#define SDL_OpenAudioDevice ::wb::sdl::library().SDL_OpenAudioDevice
#define SDL_PauseAudioDevice ::wb::sdl::library().SDL_PauseAudioDevice
#define SDL_PollEvent ::wb::sdl::library().SDL_PollEvent
#define SDL_QuitSubSystem ::wb::sdl::library().SDL_QuitSubSystem
#define SDL_SetHint ::wb::sdl::library().SDL_SetHint
#define SDL_SetWindowBordered ::wb::sdl::library().SDL_SetWindowBordered
#define SDL_SetWindowFullscreen ::wb::sdl::library().SDL_SetWindowFullscreen
#define SDL_SetWindowPosition ::wb::sdl::library().SDL_SetWindowPosition
#define SDL_SetWindowSize ::wb::sdl::library().SDL_SetWindowSize
#define SDL_StartTextInput ::wb::sdl::library().SDL_StartTextInput
#define SDL_StopTextInput ::wb::sdl::library().SDL_StopTextInput
