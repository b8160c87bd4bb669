// The three kinds of viewer comment on the live-stream overlay.
#pragma once

#include <cstdint>

enum class CommentType : int32_t {
  Bad = 0,      ///< mocking, with laughter
  Neutral = 1,  ///< chatter during play
  Good = 2,     ///< praise, with hearts and likes
};
