/*
 * Turns each request into one Open call with a fixed window id, parent node, mode and options.
 * Values and callbacks travel in a ParameterContainer, under keys declared by the window class
 * that reads them.
 */
#include "game/flow/GameWindowDirectory.h"

#include "game/flow/EndGameWindow.h"
#include "game/flow/GameLevelInfo.h"
#include "game/flow/OptionsWindow.h"

using Framework::ParameterContainer;
using Framework::WindowOpenMode;

Framework::Window* GameWindowDirectory::OpenEndGameWindow(bool win, const GameLevelInfo* gameLevelInfo,
                                                          ParameterContainer::Callback endGameButtonCallback) {
  ParameterContainer parameters;
  // Needed after a win and a loss alike: EndGameWindow::Initialize returns false without it.
  parameters.Register(EndGameWindow::END_GAME_BUTTON_CALLBACK, std::move(endGameButtonCallback));
  // Left out after a loss, which makes the window hide its reward display. A win worth 0 still
  // registers it and shows "+0".
  if (win && gameLevelInfo) parameters.Register(EndGameWindow::END_GAME_COINS_REWARD, gameLevelInfo->CoinsReward());
  return Open(win ? kWinScreen : kLoseScreen, kGameplayNode, WindowOpenMode::Single, &parameters,
              {.addToStack = false, .playSound = true, .animate = true});
}

Framework::Window* GameWindowDirectory::OpenShopWindow() {
  return Open(kShopWindow, kMainMenuNode, WindowOpenMode::Overlay, nullptr,
              {.addToStack = false, .playSound = true, .animate = true});
}

Framework::Window* GameWindowDirectory::OpenOptionsWindow(bool soundState, bool musicState,
                                                          ParameterContainer::BoolCallback soundStateChanged,
                                                          ParameterContainer::BoolCallback musicStateChanged) {
  ParameterContainer parameters;
  // The states are copies from the moment of opening; later switches are reported through the two
  // callbacks.
  parameters.Register(OptionsWindow::MUSIC_STATE_KEY, musicState);
  parameters.Register(OptionsWindow::SOUND_STATE_KEY, soundState);
  parameters.Register(OptionsWindow::SOUND_STATE_CHANGED_CALLBACK, std::move(soundStateChanged));
  parameters.Register(OptionsWindow::MUSIC_STATE_CHANGED_CALLBACK, std::move(musicStateChanged));
  // Unlike the end-game and shop windows, this one goes on the window stack.
  return Open(kOptionsWindow, kMainMenuNode, WindowOpenMode::Overlay, &parameters,
              {.addToStack = true, .playSound = true, .animate = true});
}
