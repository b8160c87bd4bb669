// The choice of audio back end, made once at start-up: the sound device for the game, the
// recording null back end for tests and headless runs (also the default until a choice).
#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/NullAudioBackend.h"

namespace engine {

class Audio {
 public:
  /// Closes any open device and records from now on into a fresh null back end.
  static NullAudioBackend& UseNullBackend();
  /// Opens the sound device through SDL_mixer. When it cannot be opened, says so once on
  /// stderr and stays on the null back end. True when the device is open.
  static bool OpenDevice();
  /// Closes the device (before SDL_Quit at exit); sounds are recorded from then on.
  static void Shutdown() { UseNullBackend(); }

  /// The back end in use; never null.
  static AudioBackend& backend();
  /// The null back end in use, or null while the device is open.
  static NullAudioBackend* recorder();
  static bool deviceOpen();
};

}  // namespace engine
