/*
 * Turns raw pointer and key events into the state read during one frame. The Queue calls only
 * append; Latch replays the queue in arrival order and empties it, so the readable state changes
 * only there and in Reset.
 */
#include "engine/input/Input.h"

namespace engine {

void Input::QueuePointerDown(glm::vec2 pixel) { _queue.push_back({Event::Type::Down, pixel, Key::Count}); }
void Input::QueuePointerMove(glm::vec2 pixel) { _queue.push_back({Event::Type::Move, pixel, Key::Count}); }
void Input::QueuePointerUp(glm::vec2 pixel) { _queue.push_back({Event::Type::Up, pixel, Key::Count}); }
void Input::QueueKeyDown(Key key) { _queue.push_back({Event::Type::KeyDown, {}, key}); }
void Input::QueueKeyUp(Key key) { _queue.push_back({Event::Type::KeyUp, {}, key}); }

void Input::Latch() {
  const glm::vec2 before = _position;
  _pressedThisFrame = false;
  _releasedThisFrame = false;
  // Only the pressed-this-frame flags are cleared; _keyHeld carries over until a KeyUp.
  for (bool& k : _keyDown) k = false;
  for (const Event& e : _queue) {
    switch (e.type) {
      case Event::Type::Down:
        _position = e.pixel;
        // A second Down while held moves the pointer but is no new press.
        if (!_held) _pressedThisFrame = true;
        _held = true;
        break;
      case Event::Type::Move:
        _position = e.pixel;
        break;
      case Event::Type::Up:
        _position = e.pixel;
        if (_held) _releasedThisFrame = true;
        _held = false;
        break;
      case Event::Type::KeyDown:
        // Tested before _keyHeld is set, so a repeated KeyDown doesn't count as a fresh press.
        if (!_keyHeld[static_cast<int>(e.key)]) _keyDown[static_cast<int>(e.key)] = true;
        _keyHeld[static_cast<int>(e.key)] = true;
        break;
      case Event::Type::KeyUp:
        _keyHeld[static_cast<int>(e.key)] = false;
        break;
    }
  }
  _queue.clear();
  // Net travel: moving 5 pixels right and back within one frame gives zero.
  _delta = _position - before;
}

void Input::Reset() {
  _queue.clear();
  _pressedThisFrame = _releasedThisFrame = _held = false;
  _position = _delta = glm::vec2(0.0f);
  for (bool& k : _keyDown) k = false;
  for (bool& k : _keyHeld) k = false;
}

}  // namespace engine
