// The owner of the game-flow state machine and the one way to change level, open the shop
// or the options; also the scene initialiser that puts the machine into the menu when a
// loading ends.
#pragma once

#include <memory>
#include <string>

#include "framework/SingleInstance.h"
#include "framework/levels/LevelEntry.h"
#include "framework/loading/SceneInitializer.h"
#include "framework/states/State.h"
#include "framework/states/StateMachine.h"

class GameController : public Framework::SingleInstance<GameController>, public Framework::SceneInitializer {
 public:
  Framework::StateMachine* m_stateMachineDescription = nullptr;
  Framework::State* m_idleState = nullptr;  ///< while a level loads
  Framework::State* m_menuState = nullptr;  ///< when a loading ends
  Framework::State* m_shopState = nullptr;  ///< OpenShop
  /// What the options window shows and changes; only stored (the save record's switches
  /// belong to the settings screen and the sound service).
  bool m_dummySoundState = true;
  bool m_dummyMusicState = true;

  /// Closes every window (no animation), enters the idle state, starts loading `level`.
  void ChangeLevel(std::shared_ptr<Framework::LevelEntry> level);
  /// Enters the shop state; `source` is not used.
  void OpenShop(const std::string& source);
  /// Opens the options window and pauses until it closes (nothing is paused when it does
  /// not open); `source` is not used.
  void OpenOptions(const std::string& source);

  /// Enters the menu unless it is current already; ends at once.
  engine::Routine InitializeBeforeLoadingEnds(const Framework::LoadingProgress& progress,
                                              const Framework::LoadingSettings& settings,
                                              const Framework::LevelEntry& entry) override;
  engine::GameObject* GetGameObject() override { return gameObject(); }

  /// A controller that goes while its options pause runs ends that pause: no one else could.
  void OnDestroy() override;
};
