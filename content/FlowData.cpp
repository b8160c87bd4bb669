#include "content/FlowData.h"

#include "content/GameSounds.h"
#include "content/GameplayScene.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Engine.h"
#include "game/flow/GameLevelInfo.h"
#include "game/flow/SavedMoney.h"
#include "game/levels/LevelSettings.h"
#include "game/levels/SaveManager.h"

namespace content {

FlowData::FlowData() {
  stateMachine.name = "GameFlow";
  stateMachine.states = {&idle, &menu, &inGame, &win, &lose, &shop};
  buildSettings.gameName = "Tile Legion";
  buildSettings.bundleID = "com.vennickgames.tilelegion";
  windowOpenSound = engine::SoundSynth::Pop("WindowOpen");
  buttonSound = engine::SoundSynth::Click("ButtonClick");
  toggleSound = engine::SoundSynth::Beep("ToggleClick", 1320.0f, 0.05f);
}

FlowData& Flow() {
  static FlowData data;
  return data;
}

void ConfigureFlowLevels(Tarnkit::LevelSettings& settings) {
  Framework::LevelCollection& levels = Flow().levels;
  levels.name = "AllLevels";
  levels.levels.clear();
  settings.CheckHasLevels();
  int n = 0;
  for (const Tarnkit::LevelSettings::SubLevel& e : settings.PlayOrder()) {
    ++n;
    const std::string name = e.level ? e.level->name : "level " + std::to_string(n);
    levels.levels.push_back(std::make_shared<GameLevelInfo>(name, kGameplaySceneIndex, e.coinsReward));
  }
}

namespace {

// Binds the money to the saved coins once the save manager beside it has read the file:
// inside a scene build every Awake waits until the whole tree stands, in component order.
class SavedMoneyBinder : public engine::Component {
 public:
  void Awake() override { SavedMoney::Bind(Flow().money); }
};

}  // namespace

void EnsureSaveManager() {
  if (Tarnkit::SaveManager::Instance) return;
  engine::GameObject* go = engine::GameObject::Create("SaveManager");
  go->AddComponent<Tarnkit::SaveManager>();
  go->AddComponent<SavedMoneyBinder>();
}

void InstallFlowSounds() { InstallGameSounds(); }

}  // namespace content
