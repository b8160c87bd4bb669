/*
 * Edits the level and coins directly in SaveManager's shared record, and after each edit refreshes
 * the labels, forces a save and raises saveChanged last, so listeners run once the save call has
 * returned. The panel is the component's own game object, which opening and closing switch on and
 * off.
 */
#include "game/levels/DebugConsole.h"

#include <string>

#include "engine/core/GameObject.h"
#include "game/shared/Captions.h"
#include "game/shared/Saturating.h"
#include "game/levels/SaveManager.h"

namespace Tarnkit {

void DebugConsole::OnDebugConsoleButtonPress() {
  // The count stops at 11: presses 1 to 10 return below, and the 11th and later ones open the
  // panel.
  if (nbrOfDebugPresses < kPressesBeforeOpening + 1) ++nbrOfDebugPresses;  // no wrap however often
  if (nbrOfDebugPresses <= kPressesBeforeOpening) return;
  gameObject()->SetActive(true);
  UpdateDebugUI();
}

void DebugConsole::OnPressClose() { gameObject()->SetActive(false); }

void DebugConsole::UpdateDebugUI() {
  const auto& progression = SaveManager::saveContainer.progression;
  if (engine::Text* t = levelText.get()) t->SetText(Captions::Get(Caption::LevelFormat, std::to_string(progression.level)));
  if (engine::Text* t = coinsText.get()) t->SetText(Captions::Get(Caption::CoinsFormat, std::to_string(progression.coins)));
}

void DebugConsole::SetNextLevel(bool _b) {
  int& level = SaveManager::saveContainer.progression.level;
  level = StepLevelSaturated(level, _b);
  UpdateDebugUI();
  SaveManager::Save(true);
  saveChanged.Invoke();
}

void DebugConsole::AddCoins(int64_t _coins) {
  auto& coins = SaveManager::saveContainer.progression.coins;
  coins = AddCoinsSaturated(coins, _coins);
  UpdateDebugUI();
  SaveManager::Save(true);
  saveChanged.Invoke();
}

void DebugConsole::ClearSave() {
  SaveManager::Clear();
  SaveManager::Save(true);
  // The labels read the record, so they are refreshed only after Clear.
  UpdateDebugUI();
  saveChanged.Invoke();
}

}  // namespace Tarnkit
