// The end-of-level panel's content: a title, the coins the level brought and the collect
// button. The press hands over to the UI manager's collect sequence, during which the
// panel counts its coins down while the coin counter counts them up.
//
// It shows coins, it never credits them: the level's reward is in the record already (the
// level manager's win pays it with the level advance), so the count runs from the saved
// total less the coins shown up to the saved total.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "game/ui/UIBehaviourBase.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class ScreenEnd : public UIBehaviourBase {
 public:
  static ScreenEnd* Instance() { return _instance.get(); }

  engine::Ref<engine::Text> titleText;
  engine::Ref<engine::Text> buttonText;
  engine::Ref<engine::Text> collectedCoinsText;
  engine::Ref<engine::Button> collectBtn;
  int64_t collectedCoins = 0;  ///< shown and not yet counted
  bool isSessionSucces = false;
  /// Run once the collect sequence has ended (the level after, or the same again).
  std::function<void()> afterCollect;

  void Awake() override;
  void OnDestroy() override;

  /// Fills the panel for a level's end: the coins it brought (already in the record),
  /// the title and the button's caption from the text table; shows the button.
  void UIEndGame(bool _b_succes, int64_t coinsWon);
  /// Hides the button (no second press) and starts the manager's collect sequence; with
  /// no manager in the scene the panel goes on at once.
  void OnClickCollectEndScreen();
  /// The count: at most one second, a coin per step of at least 0.02 s; what is left at
  /// the end is settled at once. Both labels then show the final numbers.
  engine::Routine CollectCoinsCoutdownEnd();

  static constexpr int kTextWonButton = 15;
  static constexpr int kTextLostButton = 19;
  static constexpr int kTextWonTitle = 53;
  static constexpr int kTextLostTitle = 54;

 private:
  engine::Routine CollectThenGoOn();
  static inline engine::Ref<ScreenEnd> _instance;
};
