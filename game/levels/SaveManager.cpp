#include "game/levels/SaveManager.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/BackgroundWriter.h"
#include "engine/platform/SetAside.h"
#include "engine/time/Time.h"
#include "game/shared/Captions.h"

namespace Tarnkit {

namespace {

namespace fs = std::filesystem;

bool Taken(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

// Where the unusable file went, or why it is still in the way.
std::string WhereTheOldFileIs(const std::string& aside, const std::string& error) {
  return aside.empty() ? Captions::Get(Caption::SaveNotKeptFormat, error) : Captions::Get(Caption::SaveKeptAsFormat, aside);
}

}  // namespace

std::string SaveManager::SavePath() {
  return (fs::path(engine::Application::persistentDataPath()) / filename).string();
}

void SaveManager::NewContainer() {
  saveContainer = SaveContainer();
  saveContainer.appVersion = engine::Application::version();
}

void SaveManager::Tell(std::string message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  _notices.push_back(std::move(message));
}

std::vector<std::string> SaveManager::TakeNotices() { return std::exchange(_notices, {}); }

void SaveManager::Awake() {
  Instance = this;
  engine::DontDestroyOnLoad(gameObject());
  engine::Application::events().Add(this, &SaveManager::OnApplicationEvent);
  const std::string path = SavePath();
  if (!Taken(path)) {
    NewContainer();
    return;
  }
  using Outcome = SaveContainer::LoadReport::Outcome;
  SaveContainer::LoadReport report;
  std::optional<SaveContainer> loaded = SaveContainer::Load(path, &report);
  if (report.outcome == Outcome::CannotRead) {
    // Perhaps a passing fault or a permission: the progress in it may be whole, so it is
    // neither moved nor written over in this run.
    _leaveFileAlone = true;
    NewContainer();
    Tell(Captions::Get(Caption::SaveCannotOpenFormat, report.error));
    return;
  }
  std::string error;
  if (loaded) {
    saveContainer = *loaded;
    saveContainer.appVersion = engine::Application::version();
    saveContainer.isFirstLaunch = false;
    if (report.badFields.empty()) return;
    // The original stays for a human to look at; the next save writes a clean file.
    const std::string aside = engine::SetAside(path, &error);
    Tell(Captions::Get(Caption::SaveValuesResetFormat, report.Describe()) + " " + WhereTheOldFileIs(aside, error));
    return;
  }
  NewContainer();
  const std::string aside = engine::SetAside(path, &error);
  Tell(Captions::Get(Caption::SaveUnreadableFormat, report.error) + " " + WhereTheOldFileIs(aside, error));
}

void SaveManager::OnDestroy() {
  engine::Application::events().Remove(this, &SaveManager::OnApplicationEvent);
  if (Instance == this) Instance = nullptr;
  FinishWrites();
}

void SaveManager::OnApplicationEvent(engine::ApplicationEvent) {
  // Forced: an unforced save inside the throttle would be dropped, and after any of these
  // the process may be gone before the next chance, so it is on the disk before going on.
  Save(true);
  FinishWrites();
}

void SaveManager::Update() {
  saveContainer.progression.levelDuration += engine::Time::deltaTime();
  CollectWrites();
}

void SaveManager::FinishWrites() {
  engine::BackgroundWriter::Shared().Flush();
  CollectWrites();
}

void SaveManager::CollectWrites() {
  for (const engine::BackgroundWriter::Outcome& o : engine::BackgroundWriter::Shared().TakeOutcomes()) {
    if (fs::path(o.path).filename() == filename) Judge(o.written, o.error);
  }
}

void SaveManager::Judge(bool written, const std::string& error) {
  if (written) {
    _lastSaveFailed = false;
    return;
  }
  // Told once per run of failures, not at every coin.
  if (!_lastSaveFailed) Tell(Captions::Get(Caption::SaveFailedFormat, error));
  _lastSaveFailed = true;
}

bool SaveManager::Save(bool forceSave) {
  const auto now = static_cast<float>(engine::Time::realtimeSinceStartup());
  if (!forceSave && !(now > lastTimeSaved + delayBetweenSaves)) return false;
  lastTimeSaved = now;
  if (_leaveFileAlone) return false;  // said once, at start
  if (writeInBackground) {
    CollectWrites();
    engine::BackgroundWriter::Shared().Write(SavePath(), saveContainer.ToXml());
    return true;
  }
  std::string error;
  const bool written = saveContainer.Save(SavePath(), &error);
  Judge(written, error);
  return written;
}

void SaveManager::Clear() { NewContainer(); }

void SaveManager::ResetStatics() {
  // A save still on its way belongs to the "process" being left.
  engine::BackgroundWriter::Shared().Flush();
  engine::BackgroundWriter::Shared().TakeOutcomes();
  saveContainer = SaveContainer();
  lastTimeSaved = 0.0f;
  Instance = nullptr;
  _notices.clear();
  _leaveFileAlone = false;
  _lastSaveFailed = false;
  writeInBackground = false;
}

}  // namespace Tarnkit
