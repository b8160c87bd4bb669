/*
 * Coins pass through two stages: spawning puts them in listCoins, and FlyListed moves them from
 * there into flight, where _inFlight counts them until they land or are destroyed. While either
 * stage holds a coin, CoinsPending() keeps the counter from jumping to the saved total; when the
 * last flight ends, CoinLeftFlight() settles it. Collect3DCoins credits the save itself, while
 * ShowReward expects the reward to be in the save already. The list, the flight count and the
 * running total are static, so Awake must reset the first two for a new scene.
 */
#include "game/hud/CoinManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Transform.h"
#include "engine/platform/Random.h"
#include "engine/render/Camera.h"
#include "game/hud/Coin.h"
#include "game/hud/CurrencyHUD.h"
#include "game/levels/SaveManager.h"
#include "game/services/CameraManager.h"
#include "game/services/SoundManager.h"
#include "game/shared/Feedback.h"
#include "game/shared/Saturating.h"

void CoinManager::Awake() {
  _instance = this;
  listCoins = {};
  // A new scene's manager: whatever flew in the last one has gone with it.
  _inFlight = 0;
}

void CoinManager::OnDestroy() {
  // Cleared only while it still names this manager, so a late destruction cannot wipe out a newer
  // one's registration.
  if (_instance.get() == this) _instance.Reset();
}

void CoinManager::CoinLeftFlight() {
  // Awake may have zeroed the count while older coins were still to be destroyed; the guard keeps
  // it from going negative.
  if (_inFlight > 0) --_inFlight;
  // The last coin down: the counter shows what the save holds from now on.
  if (_inFlight == 0) {
    if (CurrencyHUD* hud = CurrencyHUD::Instance()) hud->ShowSavedTotal();
  }
}

bool CoinManager::CoinsPending() {
  if (_inFlight > 0) return true;
  return std::any_of(listCoins.begin(), listCoins.end(), [](const engine::Ref<Coin>& c) { return bool(c); });
}

void CoinManager::CreateNewCoins(uint32_t coinsNumber) {
  if (!prefabCoin) return;
  for (uint32_t i = 0; i < coinsNumber; ++i) {
    Coin* coin = engine::InstantiateAs<Coin>(*prefabCoin, transform());
    if (!coin) return;  // a template without a Coin makes none
    listCoins.emplace_back(coin);
    const float x = engine::Random::Range(-1.0f, 1.0f);
    const float z = engine::Random::Range(-1.0f, 1.0f);
    const float y = engine::Random::Range(5.0f, 8.0f);
    coin->AddForce({x, y, z});
  }
}

void CoinManager::CreateRewardCoins(int64_t reward) {
  if (reward <= 0) return;
  const int64_t count = std::min(reward, kMaxRewardCoins);
  const size_t first = listCoins.size();
  CreateNewCoins(static_cast<uint32_t>(count));
  // Each counts for its share; the first few carry the remainder.
  const int64_t made = static_cast<int64_t>(listCoins.size() - first);
  // Dividing by the coins made, not those asked for, keeps the sum exact. A reward of 100 over 30
  // coins gives 3 each with 10 left over, so ten coins carry 4 and twenty carry 3.
  for (int64_t i = 0; i < made; ++i) {
    if (Coin* coin = listCoins[first + static_cast<size_t>(i)].get()) {
      coin->value = reward / made + (i < reward % made ? 1 : 0);
    }
  }
  if (made > 0) Tarnkit::SoundManager::PlaySoundEffect(Tarnkit::Feedback::Sounds::kCoinBurst);
}

glm::vec3 CoinManager::FlightTarget() const {
  const engine::Camera* camera = Tarnkit::CameraManager::CurrentCamera();
  if (!camera) return transform()->position();
  return camera->ViewportToWorldPoint({0.95f, 0.95f, 1.0f});
}

void CoinManager::FlyListed(glm::vec3 target) {
  // From the last to the first, each with its own flight time.
  while (!listCoins.empty()) {
    engine::Ref<Coin> coin = listCoins.back();
    listCoins.pop_back();
    if (Coin* c = coin.get()) c->LerpToAndDestroy(target, engine::Random::Range(0.75f, 1.25f));
  }
}

engine::Routine CoinManager::Collect3DCoins() {
  if (listCoins.empty()) co_return;
  const glm::vec3 target = FlightTarget();
  int64_t& saved = Tarnkit::SaveManager::saveContainer.progression.coins;
  // Taken before the credit, so the arrivals count up from the old total to the new one.
  totalCoinsNumber = saved;
  int64_t worth = 0;
  for (const engine::Ref<Coin>& coin : listCoins) {
    if (const Coin* c = coin.get()) worth = Tarnkit::AddCoinsSaturated(worth, c->value);
  }
  saved = Tarnkit::AddCoinsSaturated(saved, worth);
  // Forced: banked coins are progress, and the throttle would drop them until the next save.
  Tarnkit::SaveManager::Save(true);
  // Living coins are still listed at this point, so a listener that calls ShowSettledTotal() does
  // not overwrite the running count.
  coinsBanked.Invoke();
  FlyListed(target);
  co_await engine::WaitForSeconds{1.25f};
}

void CoinManager::GameManager_OnGameEnd(bool isVictory) {
  if (isVictory) FlyListed(FlightTarget());
}

void CoinManager::GameManager_OnGameReset(bool isVictory) {
  if (isVictory) return;
  while (!listCoins.empty()) {
    if (Coin* c = listCoins.back().get()) engine::Destroy(c->gameObject());
    listCoins.pop_back();
  }
  // With coins still in flight, the last one to finish settles the counter instead.
  if (_inFlight == 0) {
    if (CurrencyHUD* hud = CurrencyHUD::Instance()) hud->ShowSavedTotal();
  }
}

engine::Routine CoinManager::ShowReward(int64_t reward) {
  if (reward <= 0) co_return;
  // With 150 saved and a reward of 50 the count starts at 100, and the landing coins bring it back
  // to 150.
  totalCoinsNumber = Tarnkit::AddCoinsSaturated(Tarnkit::SaveManager::saveContainer.progression.coins, -reward);
  if (CurrencyHUD* hud = CurrencyHUD::Instance()) hud->SetTotal(totalCoinsNumber);
  CreateRewardCoins(reward);
  co_await engine::WaitForSeconds{kRewardTumbleSeconds};
  GameManager_OnGameEnd(true);
}
