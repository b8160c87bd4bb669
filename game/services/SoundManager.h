// The sound effects service: effects looked up by name in the sound settings, played as
// one-shots on one audio source, only while the save record's sound switch is on (read on
// every request, so a switch or a wiped save is heard at once).
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace Tarnkit {

class SoundSettings;

class SoundManager : public engine::Behaviour {
 public:
  /// One named effect, as the designer fills it in.
  struct SoundEffect {
    std::string s_SoundEffectName;  ///< compared exactly (case-sensitive)
    std::shared_ptr<engine::AudioClip> Audio_Clip;
    float volume = 1.0f;            ///< the one-shot's volume scale
    bool hasVariablePitch = false;  ///< kept with the effect; playback plays at the source's pitch
    float pitchMin = 1.0f;
    float pitchMax = 1.0f;
  };

  /// The live manager (a weak handle: a destroyed one reads null).
  static SoundManager* Instance() { return _instance.get(); }

  engine::Ref<engine::AudioSource> AuS_SoundsEffects;  ///< every effect plays on it
  SoundSettings* soundSettings = nullptr;              ///< the effect list

  /// A second manager while one lives removes itself (the component only).
  void Awake() override;
  void OnDestroy() override;

  /// Plays every effect named `_SoundName`, in list order, when the sound switch is on; an
  /// unknown name plays nothing. Headless runs print "sound: <name>" for each request heard.
  static void PlaySoundEffect(const std::string& _SoundName);
  /// What UI buttons call: the effect "Button".
  void PlaySoundUIButton();

 private:
  static inline engine::Ref<SoundManager> _instance;
};

}  // namespace Tarnkit
