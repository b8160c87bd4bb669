// Level loading for events bound in content (buttons, debug tools): load a level, the next
// one, or the current one again, through the loading manager's default settings.
#pragma once

#include "engine/core/Component.h"
#include "framework/levels/LevelCollection.h"

class LevelHelper : public engine::Behaviour {
 public:
  /// Starts loading `level`.
  void LoadLevel(Framework::LevelCollection::Entry level);
  /// Starts loading the entry after the current one in `collection` (the first after the
  /// last); passed on unchecked, so a current level outside `collection` asks for nothing
  /// and the loading manager refuses it. Without a current level nothing happens.
  void LoadNextLevel(const Framework::LevelCollection& collection);
  /// Starts loading the current level again; nothing without one.
  void ReloadLevel();
};
