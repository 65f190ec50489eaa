/*
 * Describes the component's one field to the type registry and, on start, passes its loop name to
 * the world's Audio.
 */
#include "engine/audio/music.hpp"

#include "engine/audio/audio.hpp"
#include "engine/core/describe.hpp"

namespace wb {

const TypeInfo& Music::static_type() {
  static const TypeInfo info = describe<Music>("Music").field("loop", &Music::loop).build();
  return info;
}

void Music::on_start() {
  Audio* audio = world().system<Audio>();
  // A world without an Audio is allowed; the hook then does nothing.
  if (!audio) {
    return;
  }
  if (loop.empty()) {
    audio->stop_music();
  } else {
    audio->play_music(loop);
  }
}

}  // namespace wb
