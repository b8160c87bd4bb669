// A stand-in for the mobile haptics library (no such SDK exists on this platform): it
// keeps the library's call shape and its global switch, and records every pulse so tests
// and the headless runner can see them. In the windowed game it does nothing else.
#pragma once

#include <array>

namespace sdk {

/// The library's pulse kinds, with its numbers.
enum class HapticType {
  Selection = 0,
  Success = 1,
  Warning = 2,
  Failure = 3,
  LightImpact = 4,
  MediumImpact = 5,
  HeavyImpact = 6,
};

/// Process-wide, main thread only, as the library is.
class Haptics {
 public:
  static constexpr int kTypeCount = 7;

  /// The library's own on/off switch (on at start); while off, Play does nothing.
  static void SetActive(bool on) { _active = on; }
  static bool IsActive() { return _active; }

  /// Plays one pulse of `type` (recorded); ignored while switched off or for a value
  /// outside the seven kinds.
  static void Play(HapticType type);

  /// Pulses of `type` played since the last ResetRecord.
  static int Count(HapticType type);
  /// Every pulse played since the last ResetRecord.
  static int Total() { return _total; }
  /// The latest pulse played; meaningful when Total() > 0.
  static HapticType Last() { return _last; }
  /// Forgets the record (tests start from zero); the switch stays as it is.
  static void ResetRecord();

 private:
  static inline bool _active = true;
  static inline std::array<int, kTypeCount> _counts{};
  static inline int _total = 0;
  static inline HapticType _last = HapticType::Selection;
};

}  // namespace sdk
