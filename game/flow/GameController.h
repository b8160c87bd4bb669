// The owner of the game-flow state machine and the one way to change level, open the shop
// or the options; also the scene initialiser that puts the machine into the menu when a
// loading ends.
#pragma once

#include <memory>
#include <string>

#include "framework/SingleInstance.h"
#include "framework/levels/LevelCollection.h"
#include "framework/levels/LevelEntry.h"
#include "framework/loading/LoadingSettings.h"
#include "framework/loading/SceneInitializer.h"
#include "framework/states/State.h"
#include "framework/states/StateMachine.h"

class GameController : public Framework::SingleInstance<GameController>, public Framework::SceneInitializer {
 public:
  /// Loading parameter (bool): once loaded, the level is played at once instead of waiting
  /// in the menu.
  static constexpr const char* kStartPlaying = "StartPlaying";

  Framework::StateMachine* m_stateMachineDescription = nullptr;
  Framework::State* m_idleState = nullptr;    ///< while a level loads
  Framework::State* m_menuState = nullptr;    ///< when a loading ends
  Framework::State* m_shopState = nullptr;    ///< OpenShop
  Framework::State* m_inGameState = nullptr;  ///< after the menu, when a restart's loading ends
  /// Where a restart checks the level against the saved one (optional; see LevelSelection).
  Framework::LevelCollection* m_allLevels = nullptr;

  /// Closes every window (no animation), enters the idle state, starts loading `level`.
  /// The level being left is paused (by the loading manager) until the next one is loaded.
  void ChangeLevel(std::shared_ptr<Framework::LevelEntry> level);
  /// Plays the current level again from its start and goes straight into play. Refused
  /// (false) without a current level, while a loading runs, and once the level has been
  /// won or lost: its result is on its way, and a win's window and reward come first.
  bool RestartLevel();
  /// Loads the level the save selects (the same one after a loss, the next after a win) and
  /// goes straight into play; false without a current level or while a loading runs.
  bool PlaySavedLevel();
  /// Enters the shop state; `source` is not used.
  void OpenShop(const std::string& source);
  /// Opens the options window with the player's sound and music switches (SoundSwitches)
  /// and pauses until it closes (nothing is paused when it does not open); `source` is not
  /// used.
  void OpenOptions(const std::string& source);

  /// Ends the pause of the level change, enters the menu unless it is current already, then
  /// play when the loading asked for it (kStartPlaying); ends at once.
  engine::Routine InitializeBeforeLoadingEnds(const Framework::LoadingProgress& progress,
                                              const Framework::LoadingSettings& settings,
                                              const Framework::LevelEntry& entry) override;
  engine::GameObject* GetGameObject() override { return gameObject(); }

  /// A controller that goes while its options pause runs ends that pause: no one else could.
  void OnDestroy() override;

 private:
  void ChangeLevel(std::shared_ptr<Framework::LevelEntry> level, const Framework::LoadingSettings& settings);
};
