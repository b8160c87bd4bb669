#include "game/levels/SaveManager.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/time/Time.h"

namespace Tarnkit {

std::string SaveManager::SavePath() {
  return (std::filesystem::path(engine::Application::persistentDataPath()) / filename).string();
}

void SaveManager::NewContainer() {
  saveContainer = SaveContainer();
  saveContainer.appVersion = engine::Application::version();
}

void SaveManager::Awake() {
  Instance = this;
  engine::DontDestroyOnLoad(gameObject());
  const std::string path = SavePath();
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    NewContainer();
    return;
  }
  std::string error;
  if (auto loaded = SaveContainer::Load(path, &error)) {
    saveContainer = *loaded;
    saveContainer.appVersion = engine::Application::version();
    saveContainer.isFirstLaunch = false;
    return;
  }
  // An unreadable save is kept aside for a human to look at; play goes on from a new record.
  const std::string aside = path + ".bad";
  std::filesystem::rename(path, aside, ec);
  std::fprintf(stderr, "save file unreadable (%s); kept as %s, starting a new record\n", error.c_str(),
               ec ? "it was" : aside.c_str());
  NewContainer();
}

void SaveManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void SaveManager::Update() { saveContainer.progression.levelDuration += engine::Time::deltaTime(); }

bool SaveManager::Save(bool forceSave) {
  const auto now = static_cast<float>(engine::Time::realtimeSinceStartup());
  if (!forceSave && !(now > lastTimeSaved + delayBetweenSaves)) return false;
  lastTimeSaved = now;
  std::string error;
  if (!saveContainer.Save(SavePath(), &error)) {
    std::fprintf(stderr, "save failed: %s\n", error.c_str());
    return false;
  }
  return true;
}

void SaveManager::Clear() { NewContainer(); }

void SaveManager::ResetStatics() {
  saveContainer = SaveContainer();
  lastTimeSaved = 0.0f;
  Instance = nullptr;
}

}  // namespace Tarnkit
