/*
 * The counter does two independent jobs. Its text is set directly by SetTotal() as coins land, or
 * through ShowSettledTotal(), which gives way while world coins are pending. The burst is
 * decoration and never touches the total: CoinMoveAnimation scatters a reusable pool of pieces,
 * starts an appear routine for each, then a move routine for each. _burstRunning covers the
 * launching and _piecesMoving the pieces after it, and together they refuse a second burst.
 */
#include "game/hud/CurrencyHUD.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Transform.h"
#include "engine/platform/Random.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/hud/UnitPrefix.h"
#include "engine/ui/TextGraphic.h"
#include "game/hud/CoinManager.h"
#include "game/levels/SaveManager.h"

void CurrencyHUD::Awake() {
  _instance = this;
  UIBehaviourBase::Awake();
}

void CurrencyHUD::OnDestroy() {
  if (_instance.get() == this) _instance.Reset();
}

void CurrencyHUD::OnDisable() {
  _burstRunning = false;
  _piecesMoving = 0;
  for (const CurrentCoin& coin : liCurrentCoin) {
    if (engine::RectTransform* rect = coin.CoinRect.get()) rect->gameObject()->SetActive(false);
  }
}

void CurrencyHUD::Start() {
  if (liCurrentCoin.empty()) InstantiateCoin();
  SetTotal(Tarnkit::SaveManager::saveContainer.progression.coins);
}

void CurrencyHUD::InstantiateCoin() {
  liCurrentCoin = {};
  if (!piecePrefab) return;
  for (int i = 0; i < coinQuantity; ++i) {
    engine::GameObject* piece = engine::Instantiate(*piecePrefab, parentCoinAnimation.get());
    if (!piece) continue;
    piece->SetActive(false);
    CurrentCoin coin;
    // The cast gives null when the piece's root is not a RectTransform; the entry stays listed,
    // and the routines check for null before using it.
    coin.CoinRect = dynamic_cast<engine::RectTransform*>(piece->transform());
    liCurrentCoin.push_back(coin);
  }
}

std::string CurrencyHUD::FormatTotal(int64_t total) {
  // Six digits fit the box and every coin landing shows; beyond, the metric prefix.
  if (total > -kFullDigitsBelow && total < kFullDigitsBelow) return std::to_string(total);
  // 999,999 is still written in full; 1,000,000 is the first total to take a prefix.
  return Tarnkit::Utils::UnitPrefix::SetMetricPrefix(total);
}

void CurrencyHUD::SetTotal(int64_t total) {
  if (engine::TextGraphic* text = totalCoinsText.get()) text->SetText(FormatTotal(total));
}

void CurrencyHUD::ShowSavedTotal() { ShowSettledTotal(Tarnkit::SaveManager::saveContainer.progression.coins); }

void CurrencyHUD::ShowSettledTotal(int64_t total) {
  // Returning is enough, since the last coin to leave flight calls ShowSavedTotal() itself.
  if (CoinManager::CoinsPending()) return;
  SetTotal(total);
}

engine::Routine CurrencyHUD::CoinMoveAnimation() {
  // Pieces already in the air are not drawn anew: the burst running is the one seen.
  if (bursting()) co_return;
  if (liCurrentCoin.empty()) InstantiateCoin();
  _burstRunning = true;
  for (CurrentCoin& coin : liCurrentCoin) {
    engine::RectTransform* rect = coin.CoinRect.get();
    if (!rect) continue;
    rect->SetAnchoredPosition({static_cast<float>(engine::Random::Range(-500, 500)),
                               static_cast<float>(engine::Random::Range(-500, 500))});
    coin.MoveDuration = engine::Random::Range(minMoveDurationSpeed, maxMoveDurationSpeed);
    coin.DisplayDuration = engine::Random::Range(minDisplaySpeed, maxDisplaySpeed);
    rect->SetLocalScale(glm::vec3(0.0f));
    // Read after the anchored position is set, so it is the world position of the new random spot.
    coin.StartPosition = rect->position();
    rect->gameObject()->SetActive(true);
  }
  // Thirty waits of 0.01 s put at least 0.3 s between the first piece appearing and the first one
  // moving.
  for (size_t i = 0; i < liCurrentCoin.size(); ++i) {
    StartCoroutine(AppearCoinCoroutine(i));
    co_await engine::WaitForSeconds{0.01f};
  }
  for (size_t i = 0; i < liCurrentCoin.size(); ++i) {
    // Counted before its routine starts, as that routine takes the piece off the count when it
    // ends.
    ++_piecesMoving;
    StartCoroutine(MoveCoinCoroutine(i));
    co_await engine::WaitForSeconds{0.01f};
  }
  // From here _piecesMoving alone keeps bursting() true.
  _burstRunning = false;
}

engine::Routine CurrencyHUD::AppearCoinCoroutine(size_t index) {
  const CurrentCoin coin = liCurrentCoin[index];
  const double start = engine::Time::time();
  while (engine::Time::time() < start + coin.DisplayDuration) {
    const float s = animCurveDisplay.Evaluate(static_cast<float>((engine::Time::time() - start) / coin.DisplayDuration));
    if (engine::RectTransform* rect = coin.CoinRect.get()) rect->SetLocalScale(glm::vec3(s));
    co_await engine::NextFrame{};
  }
  // The loop ends before the curve is sampled at its very end, so full size is set outright.
  if (engine::RectTransform* rect = coin.CoinRect.get()) rect->SetLocalScale(glm::vec3(1.0f));
}

engine::Routine CurrencyHUD::MoveCoinCoroutine(size_t index) {
  const CurrentCoin coin = liCurrentCoin[index];
  const double start = engine::Time::time();
  // Each piece runs for the full second, whatever its own duration. One with a MoveDuration of 0.5
  // has along at 1 halfway through and near 2 at the end; the clamp on a keeps it from flying past
  // the icon.
  while (engine::Time::time() < start + maxMoveDurationSpeed) {
    const float along = static_cast<float>((engine::Time::time() - start) / coin.MoveDuration);
    const float a = std::clamp(animCurveMove.Evaluate(along), 0.0f, 1.0f);
    engine::RectTransform* rect = coin.CoinRect.get();
    const engine::Transform* end = endPositionCoins.get();
    if (rect && end) {
      rect->SetPosition(coin.StartPosition + (end->position() - coin.StartPosition) * a);
      // The scale shrinks from 1 to 0.5 with the progress: at a = 0.5 it is 0.75.
      rect->SetLocalScale(glm::vec3(1.0f) + (glm::vec3(0.5f) - glm::vec3(1.0f)) * a);
    }
    co_await engine::NextFrame{};
  }
  if (engine::RectTransform* rect = coin.CoinRect.get()) rect->gameObject()->SetActive(false);
  // OnDisable may have zeroed the count already, so it is not taken below zero.
  if (_piecesMoving > 0) --_piecesMoving;
}
