// The start screen: the game's title, the tutorial picture the game settings choose, and
// the tap-to-play message.
#pragma once

#include "engine/core/Object.h"
#include "game/shared/BuildSettings.h"
#include "game/shared/GameSettings.h"
#include "game/shared/TutoOnScreen.h"
#include "game/ui/UIBehaviourBase.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace Tarnkit {

class StartScreen : public UIBehaviourBase {
 public:
  using eTutoOnScreen = Tarnkit::eTutoOnScreen;

  static StartScreen* Instance() { return _instance.get(); }

  const BuildSettings* buildSettings = nullptr;  ///< without it the title stays as built
  const GameSettings* gameSettings = nullptr;    ///< without it: no tutorial, message shown
  engine::Ref<engine::Text> tapToPlayMessage;
  engine::Ref<engine::Text> gameTitle;
  engine::Ref<engine::GameObject> tutoTapSwerve;
  engine::Ref<engine::GameObject> tutoTapHold;
  engine::Ref<engine::GameObject> tutoTapSlide;

  void Awake() override;
  void OnDestroy() override;
  /// The title, the tutorial picture, the message (shown unless the settings hide it).
  void Start() override;

  void PrintGameName();
  /// Exactly the picture of `_tutoOnScreen` on; None and VirtualStickTuto show none.
  void SetVisualTutoOnScreen(eTutoOnScreen _tutoOnScreen);

 private:
  static inline engine::Ref<StartScreen> _instance;
};

}  // namespace Tarnkit
