// Layer masks: 32-bit ints where bit n stands for physics layer n.
#pragma once

#include <initializer_list>

namespace engine {

struct LayerMask {
  static constexpr int kNothing = 0;
  static constexpr int kEverything = -1;  ///< all 32 bits
  static constexpr int kLayerCount = 32;

  /// The mask with only `layer`'s bit; the layer number is taken modulo 32, as a shift of a
  /// 32-bit int would (so -1 is layer 31).
  static constexpr int GetMask(int layer) { return static_cast<int>(1u << (static_cast<unsigned>(layer) & 31u)); }
  /// The union of the masks of `layers`.
  static constexpr int GetMask(std::initializer_list<int> layers) {
    unsigned bits = 0;
    for (int l : layers) bits |= 1u << (static_cast<unsigned>(l) & 31u);
    return static_cast<int>(bits);
  }
  /// True when `layer` (0..31) is in `mask`; false for layers outside 0..31.
  static constexpr bool Contains(int mask, int layer) {
    return layer >= 0 && layer < kLayerCount && ((static_cast<unsigned>(mask) >> layer) & 1u) != 0;
  }
};

}  // namespace engine
