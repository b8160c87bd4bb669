/*
 * Keeps the backend's loop in step with the music switch: enabling subscribes, and disabling
 * unsubscribes and stops. Each change goes through Apply, whose _playing flag drops repeated
 * requests.
 */
#include "game/services/MusicPlayer.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "framework/Verbose.h"
#include "game/flow/SoundSwitches.h"

void MusicPlayer::OnEnable() {
  // Keyed by a weak handle: a player gone with its engine is never called.
  SoundSwitches::musicChanged.Add(this, [self = engine::Ref<MusicPlayer>(this)](bool on) {
    if (MusicPlayer* player = self.get()) player->Apply(on);
  });
  // On the first enable this is skipped and Start makes the first attempt.
  if (started()) Apply(SoundSwitches::MusicOn());  // enabled again
}

void MusicPlayer::Start() { Apply(SoundSwitches::MusicOn()); }

void MusicPlayer::OnDisable() {
  SoundSwitches::musicChanged.Remove(this);
  Apply(false);
}

void MusicPlayer::Apply(bool on) {
  if (on == _playing) return;
  if (on) {
    // Leaves _playing false, so a later request can still start the loop once a clip is set.
    if (!music) return;
    engine::Audio::backend().PlayLoop(*music, volume);
    Framework::Verbose::Print("sound: " + music->name());
  } else {
    engine::Audio::backend().StopLoop();
  }
  _playing = on;
}
