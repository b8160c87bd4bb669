// Pointer and key input, latched once per frame. The primary pointer is the first touch or
// the left mouse button; positions are screen pixels with y up. The window feeds raw events,
// tests and the autoplay bot inject them through the same calls.
#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class Key { Escape, Space, Return, Backquote, Count };

class Input {
 public:
  // --- Feeding (window, tests, bot). Events take effect at the next frame's latch.
  static void QueuePointerDown(glm::vec2 pixel);
  static void QueuePointerMove(glm::vec2 pixel);
  static void QueuePointerUp(glm::vec2 pixel);
  static void QueueKeyDown(Key key);
  static void QueueKeyUp(Key key);

  /// Frame step 2: applies the queued events. A press and release queued for the same
  /// frame are both seen: pressed and released this frame, not held afterwards.
  static void Latch();
  /// Forgets every queued and latched state (between tests).
  static void Reset();

  // --- Reading (this frame)
  static bool GetPointerDown() { return _pressedThisFrame; }   ///< pressed this frame
  static bool GetPointer() { return _held; }                   ///< held now
  static bool GetPointerUp() { return _releasedThisFrame; }    ///< released this frame
  static glm::vec2 pointerPosition() { return _position; }     ///< pixels, y up
  static glm::vec2 pointerDelta() { return _delta; }           ///< moved this frame, pixels
  static bool GetKeyDown(Key key) { return _keyDown[static_cast<int>(key)]; }
  static bool GetKey(Key key) { return _keyHeld[static_cast<int>(key)]; }
  /// The back button (Escape on desktop) pressed this frame.
  static bool backPressed() { return GetKeyDown(Key::Escape); }

 private:
  struct Event {
    enum class Type { Down, Move, Up, KeyDown, KeyUp } type;
    glm::vec2 pixel;
    Key key;
  };
  static inline std::vector<Event> _queue;
  static inline bool _pressedThisFrame = false;
  static inline bool _releasedThisFrame = false;
  static inline bool _held = false;
  static inline glm::vec2 _position{0.0f};
  static inline glm::vec2 _delta{0.0f};
  static inline bool _keyDown[static_cast<int>(Key::Count)] = {};
  static inline bool _keyHeld[static_cast<int>(Key::Count)] = {};
};

}  // namespace engine
