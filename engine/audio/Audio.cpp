/*
 * Owns the process's single audio back end and switches it between the recording one and the sound
 * device. Every switch hands the current listener volume to the newcomer and updates `deviceOpen`
 * along with the pointer, since recorder() relies on the two agreeing.
 */
#include "engine/audio/Audio.h"

#include <cstdio>
#include <memory>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/audio/MixerAudioBackend.h"

namespace engine {

namespace {

struct State {
  std::unique_ptr<AudioBackend> backend = std::make_unique<NullAudioBackend>();
  bool deviceOpen = false;
};
// Built on first use, so a null back end is there even before any choice is made.
State& Current() {
  static State state;
  return state;
}

}  // namespace

NullAudioBackend& Audio::UseNullBackend() {
  State& state = Current();
  state.backend.reset();  // the device closes before the replacement exists
  auto recorder = std::make_unique<NullAudioBackend>();
  NullAudioBackend& ref = *recorder;
  ref.SetListenerVolume(AudioListener::volume());
  state.backend = std::move(recorder);
  state.deviceOpen = false;
  return ref;
}

bool Audio::OpenDevice() {
  State& state = Current();
  if (state.deviceOpen) return true;
  std::string error;
  std::unique_ptr<MixerAudioBackend> mixer = MixerAudioBackend::Open(error);
  // A failed open returns before the state is touched, so the back end in use keeps running.
  if (!mixer) {
    std::fprintf(stderr, "Audio: cannot open the sound device (%s); playing without sound\n", error.c_str());
    return false;
  }
  mixer->SetListenerVolume(AudioListener::volume());
  state.backend = std::move(mixer);
  state.deviceOpen = true;
  return true;
}

AudioBackend& Audio::backend() { return *Current().backend; }

NullAudioBackend* Audio::recorder() {
  State& state = Current();
  // The cast holds because, with the flag false, the back end is always a NullAudioBackend.
  return state.deviceOpen ? nullptr : static_cast<NullAudioBackend*>(state.backend.get());
}

bool Audio::deviceOpen() { return Current().deviceOpen; }

}  // namespace engine
