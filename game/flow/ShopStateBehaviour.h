// The shop state: opens "ShopWindow" and goes back to the menu when the player closes it;
// left any other way, it closes the window itself.
#pragma once

#include "engine/core/Object.h"
#include "framework/states/BasicStateBehaviour.h"
#include "framework/states/State.h"
#include "framework/windows/Window.h"

class ShopStateBehaviour : public Framework::BasicStateBehaviour {
 public:
  Framework::State* m_mainMenuState = nullptr;   ///< entered when the shop is closed
  engine::Ref<Framework::Window> m_shopWindow;  ///< the shop window it opened
  bool m_manuallyClosed = false;                ///< the window was closed (by the player)

  void OnStateEnter() override;
  /// Closes the window unless it was closed already ("NonUserControlled", no animation),
  /// then stops listening to it. The close handler still hears that close, so it asks for
  /// the main menu too; the state machine carries that request after the running one.
  void OnStateExit() override;

 private:
  void OnShopWindowClosed(Framework::Window& window);
};
