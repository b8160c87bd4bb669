// The player's sound and music switches, as the options window shows and changes them.
// Sound is the save record's `settings.isSoundsOn`, the one switch the settings screen
// writes and every sound reads when it plays; music is a stored preference that the music
// player reads, and hears change through musicChanged.
#pragma once

#include "engine/core/Event.h"

class SoundSwitches {
 public:
  /// The stored preference: 1 on, 0 off; on when the player never turned it off.
  static constexpr const char* kMusicOnKey = "MusicOn";

  static bool SoundOn();
  /// Sets the record's switch and writes the record at once: a switch must survive a quit.
  static void SetSoundOn(bool on);
  static bool MusicOn();
  /// Stores and writes the preference, then tells musicChanged (the music stops or starts).
  static void SetMusicOn(bool on);

  /// Raised with the new state whenever the music switch changes.
  static inline engine::Event<bool> musicChanged;
};
