/*
 * Turns the save's level position into an entry of a collection and uses it to correct the entry a
 * caller wants to load. The catalogue is looked up on each call, from the override or else the
 * level manager.
 */
#include "game/flow/LevelSelection.h"

#include <cstdio>

#include "game/levels/LevelManager.h"
#include "game/levels/LevelSettings.h"

const Tarnkit::LevelSettings* LevelSelection::levelSettings() {
  if (_settings) return _settings;
  const Tarnkit::LevelManager* manager = Tarnkit::LevelManager::Instance;
  return manager ? manager->levelSettings : nullptr;
}

Framework::LevelCollection::Entry LevelSelection::SavedLevelEntry(const Framework::LevelCollection& collection) {
  const Tarnkit::LevelSettings* settings = levelSettings();
  // The empty check also keeps the modulo below from dividing by zero.
  if (!settings || collection.empty()) return nullptr;
  // The position can run past the collection, so it wraps: position 7 with 5 entries gives entry
  // 2.
  return collection.At(settings->GetCurrentLevelPosition() % collection.size());
}

Framework::LevelCollection::Entry LevelSelection::EntryToPlay(const Framework::LevelCollection& collection,
                                                              Framework::LevelCollection::Entry wanted) {
  Framework::LevelCollection::Entry saved = SavedLevelEntry(collection);
  if (!saved || saved == wanted) return wanted;
  std::fprintf(stderr, "level flow: the saved level plays '%s', not '%s'; loading '%s'\n", saved->name.c_str(),
               wanted ? wanted->name.c_str() : "(none)", saved->name.c_str());
  return saved;
}
