/*
 * Fills the end-of-level panel and plays the coin count. UIEndGame stores the result and the
 * coins, the button press starts CollectThenGoOn, and afterCollect runs once that wait is over.
 * collectedCoins is shared state: UIEndGame sets it and the count brings it down to zero.
 */
#include "game/hud/ScreenEnd.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/hud/CurrencyHUD.h"
#include "game/levels/SaveManager.h"
#include "game/services/LanguageManager.h"
#include "game/ui/UIManagerBase.h"

using Tarnkit::LanguageManager;
using Tarnkit::SaveManager;

void ScreenEnd::Awake() {
  _instance = this;
  UIBehaviourBase::Awake();
}

void ScreenEnd::OnDestroy() {
  if (_instance.get() == this) _instance = nullptr;
}

void ScreenEnd::UIEndGame(bool _b_succes, int64_t coinsWon) {
  isSessionSucces = _b_succes;
  if (engine::Button* b = collectBtn.get()) b->gameObject()->SetActive(true);
  // A negative amount is shown as 0, which also keeps the count's loop from running.
  collectedCoins = std::max<int64_t>(coinsWon, 0);
  if (engine::Text* t = collectedCoinsText.get()) t->SetText(std::to_string(collectedCoins));
  if (engine::Text* t = titleText.get()) t->SetText(LanguageManager::GetText(_b_succes ? kTextWonTitle : kTextLostTitle));
  if (engine::Text* t = buttonText.get()) t->SetText(LanguageManager::GetText(_b_succes ? kTextWonButton : kTextLostButton));
}

void ScreenEnd::OnClickCollectEndScreen() {
  if (engine::Button* b = collectBtn.get()) b->gameObject()->SetActive(false);
  StartCoroutine(CollectThenGoOn());
}

engine::Routine ScreenEnd::CollectThenGoOn() {
  // The sequence runs on the manager (it outlives this panel's window); the panel waits
  // for it and then goes on. Without a manager the count alone runs.
  if (Tarnkit::UIManagerBase* manager = Tarnkit::UIManagerBase::Instance) {
    co_await manager->StartCoroutine("CollectEndScreenCoroutine", isSessionSucces);
  } else {
    co_await StartCoroutine(CollectCoinsCoutdownEnd());
  }
  // An empty std::function throws when called, hence the test.
  if (afterCollect) afterCollect();
}

engine::Routine ScreenEnd::CollectCoinsCoutdownEnd() {
  const double start = engine::Time::timeSinceLevelLoad();
  const int64_t saved = SaveManager::saveContainer.progression.coins;
  // The saved total already includes the reward: with 120 saved and 20 collected, the counter
  // starts at 100.
  int64_t shown = std::max<int64_t>(saved - collectedCoins, 0);
  auto show = [this](int64_t panel, int64_t counter) {
    if (engine::Text* t = collectedCoinsText.get()) t->SetText(std::to_string(panel));
    if (CurrencyHUD* hud = CurrencyHUD::Instance()) hud->SetTotal(counter);
  };
  // Waits of 0.02 s allow about 50 coins in the second; of 80, some 30 are left for the final
  // write.
  while (engine::Time::timeSinceLevelLoad() < start + 1.0 && collectedCoins > 0) {
    ++shown;
    --collectedCoins;
    show(collectedCoins, shown);
    co_await engine::WaitForSeconds{0.02f};
  }
  collectedCoins = 0;
  // Reads the record again, so a total that changed during the waits is the one shown.
  show(0, SaveManager::saveContainer.progression.coins);
}
