/*
 * Plays sound through an SDL device that pulls mono float samples from the Audio's mixer on SDL's
 * own thread. Opening goes library, audio subsystem, device, attach, unpause, and a failure undoes
 * what was started and returns null. The destructor closes the device first, so the callback has
 * ended before the Audio is detached.
 */
#include "engine/platform/sdl/audio_device.hpp"

#include "engine/audio/audio.hpp"
#include "engine/log/log.hpp"
#include "sdl_calls.hpp"

namespace wb::sdl {

namespace {

void fill(void* user, Uint8* stream, int bytes) {
  auto* mixer = static_cast<wb::Mixer*>(user);
  // A buffer of 1024 mono floats arrives as 4096 bytes, so mix() is asked for 1024 samples.
  mixer->mix(reinterpret_cast<float*>(stream), static_cast<std::size_t>(bytes) / sizeof(float));
}

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::open(Audio& audio) {
  if (std::string error; !open_library(error)) {
    log_warning("sound: no audio driver ({}); playing without sound", error);
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log_warning("sound: no audio driver ({}); playing without sound", SDL_GetError());
    return nullptr;
  }
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 1024;  // about 23 ms a buffer: short enough for a button's click
  want.callback = fill;
  want.userdata = &audio.mixer();
  SDL_AudioSpec got{};
  // Only the rate may differ from the request; SDL converts the rest, so fill() can rely on mono
  // floats.
  SDL_AudioDeviceID id =
      SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (id == 0) {
    log_warning("sound: cannot open an audio device ({}); playing without sound", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<AudioDevice> device(new AudioDevice(audio));
  device->device_ = id;
  // Sounds are made at the device's own rate, so the mixer never resamples.
  audio.attach_output(got.freq);
  // The device opens paused, so fill() first runs after the attach.
  SDL_PauseAudioDevice(id, 0);
  log_info("sound: {} Hz on {}", got.freq, SDL_GetCurrentAudioDriver());
  return device;
}

AudioDevice::~AudioDevice() {
  SDL_CloseAudioDevice(device_);
  audio_.detach_output();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace wb::sdl
