// The game flow's process-wide data, as the editor's data assets would hold it: the state
// machine and its states, the observable values, the level collection, the build settings
// and the synthesised window and button sounds. It outlives every scene.
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "framework/levels/LevelCollection.h"
#include "framework/states/State.h"
#include "framework/states/StateMachine.h"
#include "framework/values/Values.h"
#include "game/shared/BuildSettings.h"

namespace Tarnkit {
class LevelSettings;
}

namespace content {

struct FlowData {
  Framework::StateMachine stateMachine;
  Framework::State idle{"idle", {}};
  Framework::State menu{"menu", {}};
  Framework::State inGame{"in-game", {}};
  Framework::State win{"win", {}};
  Framework::State lose{"lose", {}};
  Framework::State shop{"shop", {}};

  Framework::IntValue levelNumber;    ///< the saved level number (the level manager sets it)
  Framework::IntValue levelPosition;  ///< the current level's place in `levels`
  Framework::Int64Value money;        ///< the save file's coin total (SavedMoney)

  /// The catalogue's levels in play order, one GameLevelInfo each (gameplay scene, reward).
  Framework::LevelCollection levels;
  Tarnkit::BuildSettings buildSettings;

  std::shared_ptr<engine::AudioClip> windowOpenSound;
  std::shared_ptr<engine::AudioClip> buttonSound;
  std::shared_ptr<engine::AudioClip> toggleSound;

  FlowData();
};

/// The one FlowData of the process.
FlowData& Flow();
/// Rebuilds the level collection from `settings` (resolving its progression first).
void ConfigureFlowLevels(Tarnkit::LevelSettings& settings);
/// Makes the save manager when there is none (it survives every load) and binds the money
/// value to its coins. Every scene that may come first calls it.
void EnsureSaveManager();
/// Plays the game's sounds (the windows' and buttons' too) through the sound service
/// (content/GameSounds); sounds follow the save record's sound switch.
void InstallFlowSounds();

}  // namespace content
