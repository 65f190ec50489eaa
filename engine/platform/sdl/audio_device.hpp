#pragma once
// The windowed face's sound output: an SDL2 audio device that mixes the world's Audio.
//
// open() starts the device and attaches it to the Audio; the device detaches and closes
// when it goes, so it must go before the Audio (the World) does. Without a sound card or
// an audio driver, open() logs one warning and returns nullptr: the game plays on silent.
// Main thread only (the mixing itself runs on SDL's audio thread).

#include <memory>

namespace wb {
class Audio;
}

namespace wb::sdl {

class AudioDevice {
 public:
  static std::unique_ptr<AudioDevice> open(Audio& audio);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

 private:
  explicit AudioDevice(Audio& audio) : audio_(audio) {}

  Audio& audio_;
  unsigned device_ = 0;
};

}  // namespace wb::sdl
