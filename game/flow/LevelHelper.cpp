/*
 * Forwards level requests to the loading manager. Only the direct load creates that manager; next
 * and reload do nothing unless one exists and has a current level.
 */
#include "game/flow/LevelHelper.h"

#include "framework/loading/LoadingManager.h"

void LevelHelper::LoadLevel(Framework::LevelCollection::Entry level) {
  Framework::LoadingManager::GetOrCreate()->Load(std::move(level));
}

void LevelHelper::LoadNextLevel(const Framework::LevelCollection& collection) {
  // Instance can be null: creating a manager here would not help, as it would have no level to
  // step from.
  Framework::LoadingManager* loading = Framework::LoadingManager::Instance();
  if (!loading || !loading->currentLevel()) return;
  loading->Load(collection.Next(loading->currentLevel()));
}

void LevelHelper::ReloadLevel() {
  Framework::LoadingManager* loading = Framework::LoadingManager::Instance();
  if (!loading || !loading->currentLevel()) return;
  loading->Load(loading->currentLevel());
}
