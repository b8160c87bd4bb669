// What the win and the lose states share: the back button off while their end-game window
// shows (the lose state hides the wallet too; the win's coins fly into it), and that
// window closed when the state is left.
#pragma once

#include "engine/core/Object.h"
#include "framework/states/BasicStateBehaviour.h"
#include "framework/windows/Window.h"

class GameLevelInfo;

class EndGameStateBehaviour : public Framework::BasicStateBehaviour {
 public:
  static constexpr const char* kWalletLayer = "WalletLayer";

  engine::Ref<Framework::Window> m_endGameWindow;  ///< the end-game window it opened

  /// The basic exit; shows "WalletLayer"; closes m_endGameWindow when open
  /// ("NonUserControlled", no animation).
  void OnStateExit() override;

 protected:
  /// The basic enter and the back button off.
  void EnterEndState();
  /// The loading manager's current level as a GameLevelInfo, or null.
  static std::shared_ptr<GameLevelInfo> CurrentLevel();
};
