// The window shown when a level ends: one button (continue after a win, retry after a
// loss) and, after a win, the coins it brought.
#pragma once

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/windows/Window.h"

class EndGameWindow : public Framework::Window {
 public:
  static constexpr const char* END_GAME_BUTTON_CALLBACK = "ButtonCallback";  ///< required
  static constexpr const char* END_GAME_COINS_REWARD = "CoinsReward";        ///< optional int

  engine::Ref<engine::Button> m_endGameButton;
  engine::Ref<engine::GameObject> m_rewardsParent;  ///< optional: the reward display
  engine::Ref<engine::Text> m_rewardsLabel;         ///< optional: its "+{0}" text
  Framework::ParameterContainer::Callback m_buttonCallback;
  /// Optional: told at each opening with the coins the window shows (0 without a reward).
  std::function<void(int reward)> m_onShown;
  /// Optional: a press hands the button's callback to this instead of calling it, so
  /// something can run first (the end screen's collect sequence) and then go on.
  std::function<void(std::function<void()> goOn)> m_beforeGoingOn;

  /// Reads "ButtonCallback" (false without it) and shows "+reward" when "CoinsReward" is
  /// given, else hides the reward display.
  bool Initialize(Framework::WindowOpenMode openMode, const Framework::ParameterContainer& parameters,
                  bool refreshed) override;
  /// Subscribes the button handler (and OnDisable unsubscribes it): a reused window never
  /// holds it twice.
  void OnEnable() override;
  void OnDisable() override;

  /// "+{0}" with the reward in decimal.
  static std::string FormatReward(int reward) { return "+" + std::to_string(reward); }

 private:
  void OnEndGameButtonClicked();
};
