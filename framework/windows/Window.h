// The base of every window: a UI node that is initialised from a parameter container,
// opened and closed, and tells its watchers when it has closed.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "framework/ui/UINode.h"
#include "framework/windows/ParameterContainer.h"
#include "framework/windows/WindowModes.h"

namespace Framework {

class Window : public UINode {
 public:
  using OpeningSound = std::function<void(Window& window)>;

  /// Reads the window's inputs. The base stores the mode and always succeeds; derived
  /// windows run it first, then return false when a required key is missing (the window
  /// then stays closed). `refreshed` is true when an existing instance is reused.
  virtual bool Initialize(WindowOpenMode openMode, const ParameterContainer& parameters, bool refreshed);
  /// Shows the window (activates its object), plays the opening sound when `playSound`,
  /// runs OpenAnimation when `animate` and animationsAllowed(); prints "window: <id>".
  virtual void Open(const std::string& analyticsSource, bool playSound, bool animate);
  /// Hides the window and raises Closed at once; with `animate` (and animations allowed)
  /// the object goes inactive when CloseAnimation ends. Closing a closed window does nothing.
  virtual void Close(WindowCloseMode closeMode, bool animate);
  bool IsOpen() const { return _isOpen; }

  /// Raised once per Close, after the window has left the manager's lists.
  engine::Event<Window&> Closed;

  /// What the default opening animation scales (a window's panel, so its dimmer stays
  /// put); empty: the window's own object.
  engine::Ref<engine::Transform> animationTarget;
  /// The default opening animation: a pop from openScaleFrom to full size over openSeconds
  /// of unscaled time (windows also open while the game is paused).
  float openScaleFrom = 0.8f;
  float openSeconds = 0.25f;

  const std::string& windowId() const { return id(); }
  WindowOpenMode openMode() const { return _openMode; }
  bool initialized() const { return _initialized; }
  bool refreshed() const { return _refreshed; }
  const std::string& analyticsSource() const { return _analyticsSource; }
  WindowCloseMode lastCloseMode() const { return _lastCloseMode; }
  bool openedWithAnimation() const { return _openAnimated; }
  int openCount() const { return _openCount; }

  /// The global switch for window animations (off: windows snap open and shut).
  static bool animationsAllowed() { return _animationsAllowed; }
  static void SetAnimationsAllowed(bool value) { _animationsAllowed = value; }
  /// Plays a window's opening sound; set by the audio side. Empty: windows open silently.
  static void SetOpeningSound(OpeningSound sound) { _openingSound = std::move(sound); }

  void OnDestroy() override;

 protected:
  /// The opening animation; the base pops animationTarget up to full size.
  virtual engine::Routine OpenAnimation();
  /// The closing animation; the base has none and ends at once.
  virtual engine::Routine CloseAnimation();

 private:
  engine::Routine CloseThenHide();
  engine::Transform* AnimatedTransform();

  WindowOpenMode _openMode = WindowOpenMode::Single;
  WindowCloseMode _lastCloseMode = WindowCloseMode::NonUserControlled;
  std::string _analyticsSource;
  bool _initialized = false;
  bool _refreshed = false;
  bool _isOpen = false;
  bool _openAnimated = false;
  int _openCount = 0;

  static inline bool _animationsAllowed = true;
  static inline OpeningSound _openingSound;
};

}  // namespace Framework
