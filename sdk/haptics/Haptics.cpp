#include "sdk/haptics/Haptics.h"

#include <cstddef>

namespace sdk {

void Haptics::Play(HapticType type) {
  const int index = static_cast<int>(type);
  if (!_active || index < 0 || index >= kTypeCount) return;
  // Counters only: a pulse every frame for hours costs no memory.
  ++_counts[static_cast<size_t>(index)];
  ++_total;
  _last = type;
}

int Haptics::Count(HapticType type) {
  const int index = static_cast<int>(type);
  return index >= 0 && index < kTypeCount ? _counts[static_cast<size_t>(index)] : 0;
}

void Haptics::ResetRecord() {
  _counts.fill(0);
  _total = 0;
  _last = HapticType::Selection;
}

}  // namespace sdk
