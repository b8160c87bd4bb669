/*
 * Keeps the shop window and the state in step: closing the window starts the move to the menu, and
 * leaving the state closes a window that is still open. m_manuallyClosed records that the close
 * came first, so exit does not close again.
 */
#include "game/flow/ShopStateBehaviour.h"

#include "framework/states/StateMachineRunner.h"
#include "game/flow/GameWindowDirectory.h"

void ShopStateBehaviour::OnStateEnter() {
  BasicStateBehaviour::OnStateEnter();
  m_shopWindow = GameWindowDirectory::OpenShopWindow();
  m_manuallyClosed = false;
  if (Framework::Window* w = m_shopWindow.get()) {
    // Removing first keeps a window that is handed out again from being subscribed twice.
    w->Closed.Remove(this, &ShopStateBehaviour::OnShopWindowClosed);
    w->Closed.Add(this, &ShopStateBehaviour::OnShopWindowClosed);
  }
}

void ShopStateBehaviour::OnShopWindowClosed(Framework::Window&) {
  m_manuallyClosed = true;
  if (Framework::StateMachineRunner* r = runner()) r->StartTransition(m_mainMenuState);
}

void ShopStateBehaviour::OnStateExit() {
  BasicStateBehaviour::OnStateExit();
  Framework::Window* w = m_shopWindow.get();
  if (!m_manuallyClosed && w && w->IsOpen()) w->Close(Framework::WindowCloseMode::NonUserControlled, false);
  if (w) w->Closed.Remove(this, &ShopStateBehaviour::OnShopWindowClosed);
}
