// The loading manager: loads a level entry's scene behind a loading screen, runs the new
// scene's initialisers, and remembers the entry as the current level.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "framework/SingleInstance.h"
#include "framework/levels/LevelEntry.h"
#include "framework/loading/LoadingProgress.h"
#include "framework/loading/LoadingSettings.h"

namespace Framework {

/// A loading, step by step, as routines on this persistent behaviour:
///   1. the settings' loading-started routine, awaited;
///   2. the loading screen (activated, kept across the load) fades in, awaited;
///   3. currentLevel = the entry; Engine::LoadScene(entry.sceneBuildIndex); one frame, so
///      the new scene's objects have had Awake, Start and a first Update;
///   4. every SceneInitializer of the scene's active objects, in hierarchy order, one after
///      the other, each awaited to its end;
///   5. the screen fades out, awaited, and is deactivated; loadingEnded is raised.
/// The manager's object is kept across scene loads.
class LoadingManager : public SingleInstance<LoadingManager> {
 public:
  using Entry = std::shared_ptr<LevelEntry>;

  /// Starts loading `entry`. False (and nothing starts) for a null entry, or while another
  /// loading runs; messages say which.
  bool Load(Entry entry, const LoadingSettings& settings);
  /// Load with defaultSettings.
  bool Load(Entry entry) { return Load(std::move(entry), defaultSettings); }

  /// The entry of the last loading (set when its scene load is issued); null before any.
  const Entry& currentLevel() const { return _currentLevel; }
  bool isLoading() const { return _isLoading; }
  const LoadingProgress& progress() const { return _progress; }

  /// Settings for callers that have none of their own.
  LoadingSettings defaultSettings;
  /// Raised when a loading has ended, with its entry.
  engine::Event<const LevelEntry&> loadingEnded;

  /// The published manager, made on a new persistent object when there is none.
  static LoadingManager* GetOrCreate();

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Routine Run();
  void StopInitializers();

  Entry _currentLevel;
  Entry _loadingLevel;
  LoadingSettings _settings;
  LoadingProgress _progress;
  std::vector<engine::RoutineHandle> _initializerRoutines;
  bool _isLoading = false;
};

}  // namespace Framework
